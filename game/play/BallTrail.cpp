#include "play/BallTrail.h"

#include "core/Transform.h"
#include "render/RenderContext.h"

using namespace engine;

void BallTrail::OnEnable() {
    Renderer::OnEnable();
    count = 0;
}

void BallTrail::LateUpdate() {
    head = (head + 1) % kPoints;
    points[static_cast<size_t>(head)] = transform().position().xy();
    if (count < kPoints) ++count;
}

void BallTrail::Draw(RenderContext& ctx) {
    if (!enabled || count < 2) return;
    // Oldest first: a band as wide as most of the ball, fading out towards its tail.
    scratch.clear();
    for (int age = count - 1; age >= 0; --age)
        scratch.push_back(
            ctx.WorldToScreen(points[static_cast<size_t>((head - age + kPoints) % kPoints)]));
    Color tail = color;
    tail.a = 0;
    ctx.painter.DrawPolyline(scratch, 1.5f * radius * ctx.pixelsPerUnit, tail, color);
}
