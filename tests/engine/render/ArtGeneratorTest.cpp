#include "ArtGenerator.h"

#include <gtest/gtest.h>

#include <set>

#include "Log.h"

namespace engine {
namespace {

uint8_t AlphaAt(const Image& image, int x, int y) {
    return UnpackRgba(image.At(x, y)).a;
}
uint8_t CentreAlpha(const Image& image) {
    return AlphaAt(image, image.w / 2, image.h / 2);
}

struct Expect {
    const char* name;
    Image image;
    int w, h;
};

TEST(ArtGenerator, ImagesHaveTheirSizesAndSolidCentres) {
    std::vector<Expect> all;
    for (int t = 0; t < 12; ++t)
        all.push_back({"brick", ArtGenerator::BrickTier(t, 12), ArtGenerator::kBrickWidth,
                       ArtGenerator::kBrickHeight});
    const int m = ArtGenerator::kBrickShadowMargin;
    all.push_back({"shadow", ArtGenerator::BrickShadow(), ArtGenerator::kBrickWidth + 2 * m,
                   ArtGenerator::kBrickHeight + 2 * m});
    for (int s = 0; s < ArtGenerator::kBallSkinCount; ++s)
        all.push_back(
            {"ball", ArtGenerator::Ball(s), ArtGenerator::kBallSize, ArtGenerator::kBallSize});
    all.push_back({"pickup", ArtGenerator::PickupRing(), ArtGenerator::kPickupSize,
                   ArtGenerator::kPickupSize});
    all.push_back({"circle", ArtGenerator::Circle(40), 40, 40});
    all.push_back(
        {"glow", ArtGenerator::GlowDot(), ArtGenerator::kGlowSize, ArtGenerator::kGlowSize});
    for (int c = 1; c <= ArtGenerator::kMaxCombo; ++c)
        all.push_back({"badge", ArtGenerator::ComboBadge(c), ArtGenerator::kBadgeSize,
                       ArtGenerator::kBadgeSize});
    all.push_back({"panel", ArtGenerator::RoundedPanel(20), 48, 48});
    for (const std::string& name : ArtGenerator::IconNames())
        all.push_back(
            {"icon", ArtGenerator::Icon(name), ArtGenerator::kIconSize, ArtGenerator::kIconSize});

    for (const Expect& e : all) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(e.image.w, e.w);
        ASSERT_EQ(e.image.h, e.h);
        ASSERT_EQ(e.image.rgba.size(), static_cast<size_t>(e.w * e.h));
        // The shadow is soft all over; everything else is solid in the middle or, for ring-like
        // icons (retry, settings), somewhere in the middle half.
        if (std::string(e.name) == "shadow") {
            EXPECT_GT(CentreAlpha(e.image), 80);
            continue;
        }
        int best = 0, reach = e.w / 4;
        for (int dy = -reach; dy <= reach; dy += 2)
            for (int dx = -reach; dx <= reach; dx += 2)
                best = std::max<int>(best, AlphaAt(e.image, e.w / 2 + dx, e.h / 2 + dy));
        EXPECT_GE(best, 250);
    }
}

TEST(ArtGenerator, EdgesFadeOutForCleanScaling) {
    // Art drawn to its edge would show a hard rim when scaled; corners must stay clear.
    for (const Image& image :
         {ArtGenerator::BrickTier(0, 10), ArtGenerator::Ball(0), ArtGenerator::PickupRing(),
          ArtGenerator::ComboBadge(5), ArtGenerator::Icon("pause"), ArtGenerator::GlowDot()}) {
        EXPECT_EQ(AlphaAt(image, 0, 0), 0);
        EXPECT_EQ(AlphaAt(image, image.w - 1, image.h - 1), 0);
    }
}

TEST(ArtGenerator, TransparentPixelsCarryNeighbourColour) {
    // White art must not have black under its transparent rim, or linear filtering darkens it.
    Image icon = ArtGenerator::Icon("plus");
    // Just outside the vertical bar's left side (the bar is 18 px wide about x = 64).
    int y = 40, x = 64 - 9 - 2;
    Rgba8 c = UnpackRgba(icon.At(x, y));
    EXPECT_EQ(c.a, 0);
    EXPECT_GT(c.r, 200);
}

TEST(ArtGenerator, OutputIsDeterministic) {
    EXPECT_EQ(ArtGenerator::Ball(26).rgba, ArtGenerator::Ball(26).rgba);
    EXPECT_EQ(ArtGenerator::BrickTier(3, 10).rgba, ArtGenerator::BrickTier(3, 10).rgba);
    EXPECT_EQ(ArtGenerator::Icon("logo").rgba, ArtGenerator::Icon("logo").rgba);
}

TEST(ArtGenerator, EveryBallSkinLooksDifferent) {
    std::set<std::vector<uint32_t>> seen;
    for (int s = 0; s < ArtGenerator::kBallSkinCount; ++s) seen.insert(ArtGenerator::Ball(s).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(ArtGenerator::kBallSkinCount));
    // Out of range falls back to the white ball rather than failing.
    EXPECT_EQ(ArtGenerator::Ball(-1).rgba, ArtGenerator::Ball(0).rgba);
    EXPECT_EQ(ArtGenerator::Ball(ArtGenerator::kBallSkinCount).rgba, ArtGenerator::Ball(0).rgba);
    Rgba8 white = UnpackRgba(ArtGenerator::Ball(0).At(40, 40));
    EXPECT_GT(std::min({white.r, white.g, white.b}), 180);
}

TEST(ArtGenerator, TierColoursRunFromCoolToHot) {
    const int tiers = 10;
    std::set<std::vector<uint32_t>> seen;
    for (int t = 0; t < tiers; ++t) seen.insert(ArtGenerator::BrickTier(t, tiers).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(tiers));
    Color first = ArtGenerator::BrickTierColor(0, tiers);
    Color last = ArtGenerator::BrickTierColor(tiers - 1, tiers);
    EXPECT_GT(first.g, first.r);  // teal
    EXPECT_GT(first.b, first.r);
    EXPECT_GT(last.b, last.g);  // violet
    EXPECT_GT(last.r, last.g);
    // Tiers past the ends clamp, and a single tier is still a colour.
    EXPECT_EQ(ArtGenerator::BrickTierColor(99, tiers), last);
    EXPECT_EQ(ArtGenerator::BrickTierColor(-3, tiers), first);
    EXPECT_EQ(ArtGenerator::BrickTierColor(0, 1), first);
}

TEST(ArtGenerator, ComboBadgesDifferAndClamp) {
    std::set<std::vector<uint32_t>> seen;
    for (int c = 1; c <= ArtGenerator::kMaxCombo; ++c)
        seen.insert(ArtGenerator::ComboBadge(c).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(ArtGenerator::kMaxCombo));
    EXPECT_EQ(ArtGenerator::ComboBadge(0).rgba, ArtGenerator::ComboBadge(1).rgba);
    EXPECT_EQ(ArtGenerator::ComboBadge(50).rgba,
              ArtGenerator::ComboBadge(ArtGenerator::kMaxCombo).rgba);
}

TEST(ArtGenerator, PanelSlicesIntoAUniformMiddle) {
    for (int radius : {4, 20, 60}) {
        Image panel = ArtGenerator::RoundedPanel(radius);
        SliceBorder b = ArtGenerator::RoundedPanelBorder(radius);
        ASSERT_LT(b.left + b.right, panel.w);
        // Everything between the borders is opaque white, so stretching it shows no pattern,
        // and the straight edges reach the image edge, so a panel has no see-through rim.
        for (int y = static_cast<int>(b.top); y < panel.h - b.bottom; ++y)
            for (int x = 0; x < panel.w; ++x)
                ASSERT_EQ(panel.At(x, y), PackRgba(255, 255, 255, 255))
                    << radius << " " << x << "," << y;
        EXPECT_EQ(AlphaAt(panel, 0, 0), 0);  // the corner is rounded off
    }
    Image frame = ArtGenerator::RoundedPanel(20, 4);
    EXPECT_EQ(AlphaAt(frame, frame.w / 2, frame.h / 2), 0);
    EXPECT_EQ(AlphaAt(frame, 1, frame.h / 2), 255);
}

TEST(ArtGenerator, IconsCoverTheGameAndUnknownNamesAreEmpty) {
    std::vector<std::string> names = ArtGenerator::IconNames();
    for (const char* needed :
         {"pause", "play", "home", "retry", "music", "sound", "mute", "arrow_left", "arrow_right",
          "rocket", "return", "close", "coin", "gem", "logo"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    std::set<std::vector<uint32_t>> seen;
    for (const std::string& name : names) seen.insert(ArtGenerator::Icon(name).rgba);
    EXPECT_EQ(seen.size(), names.size());

    Log::SetEcho(false);
    Log::Clear();
    Image none = ArtGenerator::Icon("no-such-icon");
    Log::SetEcho(true);
    EXPECT_TRUE(Log::Contains("no-such-icon"));
    ASSERT_EQ(none.w, ArtGenerator::kIconSize);
    for (uint32_t px : none.rgba) ASSERT_EQ(UnpackRgba(px).a, 0);
}

}  // namespace
}  // namespace engine
