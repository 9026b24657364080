#pragma once
// Draws a sprite centred on its object, turned and scaled with it, tinted by `color`.
#include "render/Renderer.h"
#include "render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    const Sprite* sprite = nullptr;
    Color color;
    // World size at scale 1; zero means the sprite's own size.
    Vector2 size;
    // Draw as a 9-slice (rounded panels that stretch without blurring their corners).
    bool sliced = false;
    // Scaled once per size and copied pixel for pixel: for the many small sprites of one size
    // (balls, shadows). Never turned.
    bool scaledOnce = false;

    void Draw(RenderContext& context) override;
    void Fields(FieldVisitor& v) override { v.Field("alpha", color.a); }
};

}  // namespace engine
