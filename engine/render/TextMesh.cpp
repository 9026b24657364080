#include "TextMesh.h"

#include <cmath>

#include "GameObject.h"
#include "RenderContext.h"

namespace engine {

void TextMesh::Draw(RenderContext& ctx) {
    if (text.empty() || color.a <= 0.001f) return;
    Vector3 s = transform().lossyScale();
    float px = characterSize * std::fabs(s.y) * ctx.pixelsPerUnit;
    if (px < 2) return;
    ctx.painter.DrawText(text, ctx.WorldToScreen(transform().position().xy()), px, color,
                         TextAlign::Center, TextVAlign::Middle);
}

}  // namespace engine
