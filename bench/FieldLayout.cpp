#include "FieldLayout.h"

#include <cmath>
#include <random>

#include "play/PlayField.h"

using namespace PlayField;
using engine::Vector2;

FieldLayout MakeFieldLayout(int balls, std::uint32_t seed) {
    FieldLayout f;
    // The walls as the play scene has them: left, right, top, and the floor wall under the
    // floor sensor (which is off here, so balls bounce off the floor wall and stay in flight).
    f.boxes.push_back({{-kHalfWidth - 0.5f, 0}, {1.0f, 20}});
    f.boxes.push_back({{kHalfWidth + 0.5f, 0}, {1.0f, 20}});
    f.boxes.push_back({{0, kTop + 0.5f}, {kHalfWidth * 2 + 2, 1.0f}});
    f.boxes.push_back({{0, kFloor - 1.5f}, {kHalfWidth * 2 + 2, 1.0f}});
    constexpr int kRows = 6;
    for (int row = 0; row < kRows; ++row)
        for (int slot = 0; slot < kSlots; ++slot)
            f.boxes.push_back({{-kHalfWidth + kSlotWidth * (static_cast<float>(slot) + 0.5f),
                                kTopLine - kLineSpacing * static_cast<float>(row)},
                               {kBrickWidth, kBrickHeight},
                               true});
    // Balls start a little clear of every surface: one resting on a face would be nudged out by
    // the swept path's push-out, which the floor loop, with nothing ever moving, leaves out.
    std::mt19937 random(seed);
    const float lowestRowBottom = kTopLine - (kRows - 1) * kLineSpacing - kBrickHeight * 0.5f;
    const float clear = kBallRadius + 0.01f;
    std::uniform_real_distribution<float> x(-kHalfWidth + clear, kHalfWidth - clear);
    std::uniform_real_distribution<float> y(kFloor - 1.0f + clear, lowestRowBottom - clear);
    std::uniform_real_distribution<float> turn(10.f, 170.f);
    std::bernoulli_distribution down(0.5);
    f.balls.reserve(static_cast<size_t>(balls));
    for (int i = 0; i < balls; ++i) {
        float a = turn(random) * engine::kDeg2Rad;
        Vector2 v{kBallSpeed * std::cos(a), kBallSpeed * std::sin(a)};
        if (down(random)) v = v * -1.f;
        f.balls.push_back({{x(random), y(random)}, v});
    }
    return f;
}
