#pragma once
// The streak some ball skins leave: a band through the ball's last few places, fading out
// behind it. A pooled ball starts a fresh streak each time it is spawned.
#include <array>
#include <vector>

#include "core/Math.h"
#include "render/Renderer.h"

class BallTrail : public engine::Renderer {
public:
    static constexpr int kPoints = 6;

    engine::Color color;
    // The ball's world radius; the band is three quarters of the ball wide.
    float radius = 0.1f;

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(engine::RenderContext& context) override;

private:
    std::array<engine::Vector2, kPoints> points{};
    int head = 0, count = 0;
    std::vector<engine::Vector2> scratch;
};
