/*
 * Keeps world points and draws them as one screen-space polyline, coloured by the gradient's
 * values at its two ends.
 */
#include "render/LineRenderer.h"

#include "render/RenderContext.h"

namespace engine {

Color Gradient::Evaluate(float t) const {
    // Colours blend by t itself, while alpha follows its keys' times: with keys at 0.25 and 0.75,
    // t = 0.5 is halfway. The result replaces the colour's own alpha.
    Color c = colorKeys.empty() ? Color{} : Color::Lerp(colorKeys.front(), colorKeys.back(), t);
    float a = 1;
    if (!alphaKeys.empty()) {
        const GradientKey& a0 = alphaKeys.front();
        const GradientKey& a1 = alphaKeys.back();
        float span = a1.time - a0.time;
        float u = span > 0 ? Clamp01((t - a0.time) / span) : 0;
        a = Lerp(a0.value, a1.value, u);
    }
    c.a = a;
    return c;
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector2 p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector2 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)]
                                                 : Vector2{};
}

void LineRenderer::Draw(RenderContext& ctx) {
    if (!enabled || positions.size() < 2) return;
    scratch.clear();
    for (Vector2 p : positions) {
        Vector2 s = ctx.WorldToScreen(p);
        // Distance is taken from the last kept point, so many tiny steps still add up to a new
        // one. A line that shrinks to one point on screen is not drawn.
        if (!scratch.empty() && Vector2::Distance(scratch.back(), s) < 0.5f) continue;
        scratch.push_back(s);
    }
    if (scratch.size() < 2) return;
    ctx.painter.DrawPolyline(scratch, width * ctx.pixelsPerUnit, colorGradient.Evaluate(0),
                             colorGradient.Evaluate(1));
}

}  // namespace engine
