/*
 * Draws a centred line of world text, shrinking it when it is wider than its limit and skipping it
 * below two pixels.
 */
#include "render/TextMesh.h"

#include <cmath>

#include "core/GameObject.h"
#include "render/RenderContext.h"

namespace engine {

void TextMesh::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0.001f) return;
    Vector3 s = transform().lossyScale();
    float px = characterSize * std::fabs(s.y) * ctx.pixelsPerUnit;
    if (maxWidth > 0 && px >= 2) {
        float room = maxWidth * std::fabs(s.x) * ctx.pixelsPerUnit;
        float width = ctx.painter.MeasureText(text, px).x;
        // Width grows about in step with size: 200 pixels of text in a room of 150 takes size 40
        // down to 30.
        if (width > room && width > 0) px *= room / width;
    }
    if (px < 2) return;
    ctx.painter.DrawText(text, ctx.WorldToScreen(transform().position().xy()), px, color,
                         TextAlign::Center, TextVAlign::Middle);
}

}  // namespace engine
