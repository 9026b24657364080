#pragma once
// Where a UI element sits: anchors on its parent's rect, a pivot, an offset and a size, in canvas
// units. The parent rect is the parent object's RectTransform, or the whole canvas (an object
// without one in between passes its parent's rect through). The object's transform localScale
// scales the rect and its children about the pivot; localRotation only turns the drawing.
//
// anchoredPosition runs x right and y UP, as UI layouts are usually written, although canvas
// and screen coordinates run y down: (0, 100) sits 100 units above the anchor point.
#include "core/Component.h"
#include "core/Math.h"
#include "ui/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    // The layout of one object as the UI walk hands it down to its children.
    struct Frame {
        Rect layout;  // the rect before this object's scale; children anchor on it
        Vector2 origin{0, 0}, scale{1, 1};  // canvas = origin + layout coordinates * scale
        float angle = 0;                    // degrees, counter-clockwise on screen
        Rect canvasRect;                    // the rect in canvas units, scales applied
    };

    // The rect relative to the pivot, y up, before any scale (x, y is its lower left corner).
    Rect rect() const;
    // The rect in canvas units: origin at the top left of the canvas, y down, after the parents'
    // rects and every scale on the way.
    Rect CanvasRect() const;
    // The centre in screen pixels (where the driver clicks).
    Vector2 ScreenCenter() const;
    bool ContainsScreenPoint(Vector2 screen) const;
    // The canvas this element belongs to (the topmost one above it), or null: then the screen
    // serves as a canvas with one unit per pixel.
    Canvas* canvas() const;

    // This object's frame inside its parent's.
    Frame Resolve(const Frame& parent) const;
    // The frame of a whole canvas of this size.
    static Frame CanvasFrame(Vector2 canvasSize);
    // The frame of any object under a canvas, walking up to it (RectTransform or not).
    static Frame FrameOf(const GameObject* object);

    void Fields(FieldVisitor& v) override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};
};

}  // namespace engine
