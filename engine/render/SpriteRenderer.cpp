/*
 * Turns a sprite's world size into pixels and draws it centred on its object in one of three ways:
 * sliced, scaled once or plain. Only the plain way passes on the rotation, and `sliced` wins over
 * `scaledOnce`.
 */
#include "render/SpriteRenderer.h"

#include <cmath>

#include "core/GameObject.h"
#include "render/RenderContext.h"

namespace engine {

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!sprite || color.a <= 0.001f) return;
    TextureId tex = ctx.TextureFor(sprite);
    if (!tex) return;
    Transform& t = transform();
    Vector3 s = t.lossyScale();
    Vector2 base = (size.x > 0 || size.y > 0) ? size : sprite->WorldSize();
    // A negative scale still gives a positive size, so it does not mirror the sprite.
    Vector2 px{base.x * std::fabs(s.x) * ctx.pixelsPerUnit,
               base.y * std::fabs(s.y) * ctx.pixelsPerUnit};
    if (px.x < 0.5f || px.y < 0.5f) return;
    Vector2 c = ctx.WorldToScreen(t.position().xy());
    if (sliced)
        ctx.painter.DrawTextureSliced(tex, c, px, sprite->border, 1, color);
    else if (scaledOnce)
        ctx.painter.DrawTextureScaledOnce(tex, c, px, color);
    else
        ctx.painter.DrawTexture(tex, c, px, t.rotation(), color);
}

}  // namespace engine
