/*
 * Computes a rect by climbing from an object to its topmost canvas and resolving each
 * RectTransform on the way back down. FrameOf starts that walk and Resolve does one level of it;
 * the size, position and hit queries read the resulting frame. Frames are not stored, so each
 * query walks the chain again and sees the current fields.
 */
#include "ui/RectTransform.h"

#include <cmath>

#include "core/GameObject.h"
#include "input/Screen.h"
#include "ui/Canvas.h"

namespace engine {

namespace {

// The topmost canvas at or above `object`.
Canvas* RootCanvasOf(const GameObject* object) {
    Canvas* found = nullptr;
    // Does not stop at the first canvas: a higher one replaces it, so nested canvases share the
    // outermost one's units.
    for (const GameObject* o = object; o; o = o->transform.parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

RectTransform::Frame FrameBelow(const GameObject* object, const GameObject* root,
                                const RectTransform::Frame& rootFrame) {
    // The root's own RectTransform is not applied, since its frame is given. With a null root the
    // climb ends above the last parent.
    if (!object || object == root) return rootFrame;
    RectTransform::Frame parent = FrameBelow(object->transform.parent(), root, rootFrame);
    if (auto* rt = object->GetComponent<RectTransform>()) return rt->Resolve(parent);
    return parent;
}

}  // namespace

Rect RectTransform::rect() const {
    Rect own = FrameOf(gameObject).layout;
    // The lower left corner seen from the pivot: a 100 by 40 rect with a centred pivot gives (-50,
    // -20).
    return {-pivot.x * own.width, -pivot.y * own.height, own.width, own.height};
}

RectTransform::Frame RectTransform::Resolve(const Frame& parent) const {
    const Rect& p = parent.layout;
    // Equal anchors leave sizeDelta as the size; anchors at 0 and 1 add it to the parent's, so -20
    // in a parent 800 wide gives 780.
    float w = (anchorMax.x - anchorMin.x) * p.width + sizeDelta.x;
    float h = (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y;
    // The anchors are fractions of the parent with y up; the layout runs y down.
    float refX = p.x + Lerp(anchorMin.x, anchorMax.x, pivot.x) * p.width;
    float refY = p.y + (1 - Lerp(anchorMin.y, anchorMax.y, pivot.y)) * p.height;
    // In an 800 by 600 parent with centred anchors, an offset of (0, 100) puts the pivot at (400,
    // 200).
    Vector2 pivotAt{refX + anchoredPosition.x, refY - anchoredPosition.y};

    Frame f;
    // Layout y is the top edge, hence 1 - pivot.y of the height above the pivot.
    f.layout = {pivotAt.x - pivot.x * w, pivotAt.y - (1 - pivot.y) * h, w, h};
    // Our scale acts about our pivot, then the parent's mapping takes it to the canvas.
    const Vector3& s = gameObject->transform.localScale;
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Shifts the origin so that the pivot stays put: with the pivot at x 400 and scale 2 the
    // origin becomes -400, and a layout from 350 to 450 covers 300 to 500.
    f.origin = {parent.origin.x + pivotAt.x * (1 - s.x) * parent.scale.x,
                parent.origin.y + pivotAt.y * (1 - s.y) * parent.scale.y};
    f.angle = parent.angle + gameObject->transform.localRotation;
    float x0 = f.origin.x + f.layout.x * f.scale.x, x1 = f.origin.x + f.layout.xMax() * f.scale.x;
    float y0 = f.origin.y + f.layout.y * f.scale.y, y1 = f.origin.y + f.layout.yMax() * f.scale.y;
    // A negative scale mirrors the rect; keep its size positive.
    f.canvasRect = {std::fmin(x0, x1), std::fmin(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    // A negative layout size would come out positive through fabs, so it is collapsed to an empty
    // rect that contains no point.
    if (w < 0 || h < 0) f.canvasRect.width = f.canvasRect.height = 0;
    return f;
}

RectTransform::Frame RectTransform::CanvasFrame(Vector2 canvasSize) {
    Frame f;
    f.layout = {0, 0, canvasSize.x, canvasSize.y};
    f.canvasRect = f.layout;
    return f;
}

RectTransform::Frame RectTransform::FrameOf(const GameObject* object) {
    Canvas* c = RootCanvasOf(object);
    Vector2 size =
        c ? c->size()
          : Vector2{static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return FrameBelow(object, c ? c->gameObject : nullptr, CanvasFrame(size));
}

Rect RectTransform::CanvasRect() const {
    return FrameOf(gameObject).canvasRect;
}

Canvas* RectTransform::canvas() const {
    return RootCanvasOf(gameObject);
}

Vector2 RectTransform::ScreenCenter() const {
    Canvas* c = canvas();
    // Canvas units times the scale factor give pixels; ContainsScreenPoint divides to go the other
    // way.
    return CanvasRect().center() * (c ? c->scaleFactor() : 1.f);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Canvas* c = canvas();
    float s = c ? c->scaleFactor() : 1.f;
    return CanvasRect().Contains(screen / s);
}

void RectTransform::Fields(FieldVisitor& v) {
    v.Field("anchoredPosition.x", anchoredPosition.x);
    v.Field("anchoredPosition.y", anchoredPosition.y);
}

}  // namespace engine
