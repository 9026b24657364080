#pragma once
// The play field's pictures, drawn in code: bricks by tier with their shadow, the extra-ball
// pickup, the guide line's bounce marker and the combo badges. Every function is pure and
// deterministic (same arguments, same pixels); GameArt keeps what they draw for the run.
#include <array>

#include "RenderTypes.h"

class FieldArt {
public:
    static constexpr int kBrickWidth = 128, kBrickHeight = 80;
    // The shadow image is the brick's size plus this margin on every side for the blur.
    static constexpr int kBrickShadowMargin = 12;
    static constexpr int kPickupSize = 96;
    static constexpr int kBadgeSize = 128;
    static constexpr int kMaxCombo = 10;

    // A brick of `tier` in 0..tierCount-1 (clamped): a rounded block with a soft top highlight
    // and a darker lip. Its colour climbs teal, green, yellow, orange, red, magenta, violet.
    static engine::Image BrickTier(int tier, int tierCount);
    // The main colour of that tier, for particles and effects that match the brick.
    static engine::Color BrickTierColor(int tier, int tierCount);
    // The seven colours the tiers climb through, weakest first.
    static const std::array<engine::Color, 7>& TierStops();
    // A soft dark shadow of a brick, (kBrickWidth + 2 * margin) by (kBrickHeight + 2 * margin).
    static engine::Image BrickShadow();

    // The extra-ball pickup: a white ring with a plus and a soft glow; tint it at draw.
    static engine::Image PickupRing();
    // The guide line's bounce marker: a thin white ring around a small dot, nothing like the
    // extra-ball pickup or a ball.
    static engine::Image BounceMarker();
    // A starburst badge reading "xN" for combo N (clamped to 1..kMaxCombo); it warms up and
    // gets spikier as the combo grows.
    static engine::Image ComboBadge(int combo);
};
