#pragma once
// Base of everything a canvas draws (Image, Text). A graphic fills its object's rect; with
// `raycastTarget` it also catches the pointer there, even when fully transparent, which is how
// a clear panel blocks the buttons behind a popup. A bare Graphic draws nothing: an invisible
// hit area.
#include "core/Component.h"
#include "core/Math.h"
#include "ui/Rect.h"

namespace engine {

class RenderContext;

class Graphic : public Component {
public:
    // What the canvas walk hands a graphic to draw itself. Valid during the call only.
    struct DrawArgs {
        RenderContext& context;
        Rect screenRect;      // the object's rect in screen pixels
        float angle;          // degrees, counter-clockwise on screen
        float alpha;          // the product of the canvas groups above
        float pixelsPerUnit;  // screen pixels per canvas unit
        float scale = 1;      // the smaller of the object's accumulated x and y scales
    };
    virtual void Draw(const DrawArgs& args);

    // `color` times `stateTint`, its alpha also times `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

    void Fields(FieldVisitor& v) override { v.Field("alpha", color.a); }

    Color color;
    bool raycastTarget = true;
    // A graphic that is not enabled is neither drawn nor hit (a toggle's checkmark when off).
    bool enabled = true;
    // Multiplies `color` when drawn. Buttons set it for their pressed look, so that a fade of
    // `color` running meanwhile is not undone on release.
    Color stateTint;
};

}  // namespace engine
