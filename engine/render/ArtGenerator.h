#pragma once
// Our own art, drawn in code: bricks, balls, pickups, particles, badges, UI panels and icons,
// flat and anti-aliased. Every function is pure and deterministic (same arguments, same pixels),
// so the game can build its textures at start-up and tests can compare them.
// Images are RGBA8888 in memory order R, G, B, A with straight alpha (see Image).
#include <string>
#include <vector>

#include "Math.h"
#include "RenderTypes.h"

namespace engine {

class ArtGenerator {
public:
    static constexpr int kBrickWidth = 128, kBrickHeight = 80;
    // The shadow image is the brick's size plus this margin on every side for the blur.
    static constexpr int kBrickShadowMargin = 12;
    static constexpr int kBallSize = 64;
    static constexpr int kBallSkinCount = 27;
    static constexpr int kPickupSize = 96;
    static constexpr int kGlowSize = 64;
    static constexpr int kBadgeSize = 128;
    static constexpr int kMaxCombo = 10;
    static constexpr int kIconSize = 128;

    // A brick of `tier` in 0..tierCount-1 (clamped): a rounded block with a soft top highlight
    // and a darker lip. Its colour climbs teal, green, yellow, orange, red, magenta, violet.
    static Image BrickTier(int tier, int tierCount);
    // The main colour of that tier, for particles and effects that match the brick.
    static Color BrickTierColor(int tier, int tierCount);
    // A soft dark shadow of a brick, (kBrickWidth + 2 * margin) by (kBrickHeight + 2 * margin).
    static Image BrickShadow();

    // Ball skin 0..kBallSkinCount-1 (others fall back to 0): 0 is a clean white ball, then solid
    // colours, two-tones, stripes, rings, stars, faces and gradients.
    static Image Ball(int skin);

    // The extra-ball pickup: a white ring with a plus and a soft glow; tint it at draw.
    static Image PickupRing();
    // A white disc with a soft edge, `size` pixels across (clamped to 2..512), for particles.
    static Image Circle(int size);
    // A crisp white ring `size` pixels across (clamped to 8..512), its band `thickness` pixels
    // wide, for meters filled round and for markers.
    static Image Ring(int size, float thickness);
    // The guide line's bounce marker: a thin white ring around a small dot, nothing like the
    // extra-ball pickup or a ball.
    static Image BounceMarker();
    // A white glow, brightest in the middle and fading to nothing at the edge.
    static Image GlowDot();
    // A starburst badge reading "xN" for combo N (clamped to 1..kMaxCombo); it warms up and
    // gets spikier as the combo grows.
    static Image ComboBadge(int combo);

    // A white rounded rectangle for 9-slicing with RoundedPanelBorder (tint at draw). With
    // `outline` > 0 only a frame that many pixels wide is drawn. Radius is clamped to 1..128.
    static Image RoundedPanel(int cornerRadius, int outline = 0);
    static SliceBorder RoundedPanelBorder(int cornerRadius);

    // A kIconSize square icon. Glyph icons are white for tinting: pause, play, home, retry,
    // music, sound, mute, arrow_left, arrow_right, return, close, star, settings, check, plus,
    // trophy, heart, video. Coloured ones are drawn in their own colours: rocket, coin, gem,
    // logo. An unknown name logs a warning and gives a transparent image.
    static Image Icon(const std::string& name);
    static std::vector<std::string> IconNames();
};

}  // namespace engine
