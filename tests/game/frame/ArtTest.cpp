// The game's pictures drawn in code: bricks, balls, the pickup, badges and icons.
#include <gtest/gtest.h>

#include <set>

#include "BallSkinTable.h"
#include "FieldArt.h"
#include "GameArt.h"
#include "IconArt.h"
#include "Log.h"

using namespace engine;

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

TEST(GameArt, ImagesHaveTheirSizesAndSolidCentres) {
    std::vector<Expect> all;
    for (int t = 0; t < 12; ++t)
        all.push_back(
            {"brick", FieldArt::BrickTier(t, 12), FieldArt::kBrickWidth, FieldArt::kBrickHeight});
    const int m = FieldArt::kBrickShadowMargin;
    all.push_back({"shadow", FieldArt::BrickShadow(), FieldArt::kBrickWidth + 2 * m,
                   FieldArt::kBrickHeight + 2 * m});
    for (int s = 0; s < BallSkinTable::kCount; ++s)
        all.push_back({"ball", BallSkinTable::Picture(s), BallSkinTable::kBallSize,
                       BallSkinTable::kBallSize});
    all.push_back({"pickup", FieldArt::PickupRing(), FieldArt::kPickupSize, FieldArt::kPickupSize});
    for (int c = 1; c <= FieldArt::kMaxCombo; ++c)
        all.push_back(
            {"badge", FieldArt::ComboBadge(c), FieldArt::kBadgeSize, FieldArt::kBadgeSize});
    for (const std::string& name : IconArt::IconNames())
        all.push_back({"icon", IconArt::Icon(name), IconArt::kIconSize, IconArt::kIconSize});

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

TEST(GameArt, EdgesFadeOutForCleanScaling) {
    // Art drawn to its edge would show a hard rim when scaled; corners must stay clear.
    for (const Image& image :
         {FieldArt::BrickTier(0, 10), BallSkinTable::Picture(0), FieldArt::PickupRing(),
          FieldArt::ComboBadge(5), IconArt::Icon("pause")}) {
        EXPECT_EQ(AlphaAt(image, 0, 0), 0);
        EXPECT_EQ(AlphaAt(image, image.w - 1, image.h - 1), 0);
    }
}

TEST(GameArt, TransparentPixelsCarryNeighbourColour) {
    // White art must not have black under its transparent rim, or linear filtering darkens it.
    Image icon = IconArt::Icon("plus");
    // Just outside the vertical bar's left side (the bar is 18 px wide about x = 64).
    int y = 40, x = 64 - 9 - 2;
    Rgba8 c = UnpackRgba(icon.At(x, y));
    EXPECT_EQ(c.a, 0);
    EXPECT_GT(c.r, 200);
}

TEST(GameArt, OutputIsDeterministic) {
    EXPECT_EQ(BallSkinTable::Picture(26).rgba, BallSkinTable::Picture(26).rgba);
    EXPECT_EQ(FieldArt::BrickTier(3, 10).rgba, FieldArt::BrickTier(3, 10).rgba);
    EXPECT_EQ(IconArt::Icon("logo").rgba, IconArt::Icon("logo").rgba);
}

TEST(GameArt, EveryBallSkinLooksDifferent) {
    std::set<std::vector<uint32_t>> seen;
    for (int s = 0; s < BallSkinTable::kCount; ++s) seen.insert(BallSkinTable::Picture(s).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(BallSkinTable::kCount));
    // Out of range falls back to the white ball rather than failing, effects included.
    EXPECT_EQ(BallSkinTable::Picture(-1).rgba, BallSkinTable::Picture(0).rgba);
    EXPECT_EQ(BallSkinTable::Picture(BallSkinTable::kCount).rgba, BallSkinTable::Picture(0).rgba);
    EXPECT_EQ(GameArt::BallGlow(BallSkinTable::kCount).a, 0.f);
    EXPECT_EQ(GameArt::BallStreak(-1).a, 0.f);
    Rgba8 white = UnpackRgba(BallSkinTable::Picture(0).At(40, 40));
    EXPECT_GT(std::min({white.r, white.g, white.b}), 180);
}

TEST(GameArt, TierColoursRunFromCoolToHot) {
    const int tiers = 10;
    std::set<std::vector<uint32_t>> seen;
    for (int t = 0; t < tiers; ++t) seen.insert(FieldArt::BrickTier(t, tiers).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(tiers));
    Color first = FieldArt::BrickTierColor(0, tiers);
    Color last = FieldArt::BrickTierColor(tiers - 1, tiers);
    EXPECT_GT(first.g, first.r);  // teal
    EXPECT_GT(first.b, first.r);
    EXPECT_GT(last.b, last.g);  // violet
    EXPECT_GT(last.r, last.g);
    // Tiers past the ends clamp, and a single tier is still a colour.
    EXPECT_EQ(FieldArt::BrickTierColor(99, tiers), last);
    EXPECT_EQ(FieldArt::BrickTierColor(-3, tiers), first);
    EXPECT_EQ(FieldArt::BrickTierColor(0, 1), first);
}

TEST(GameArt, ComboBadgesDifferAndClamp) {
    std::set<std::vector<uint32_t>> seen;
    for (int c = 1; c <= FieldArt::kMaxCombo; ++c) seen.insert(FieldArt::ComboBadge(c).rgba);
    EXPECT_EQ(seen.size(), static_cast<size_t>(FieldArt::kMaxCombo));
    EXPECT_EQ(FieldArt::ComboBadge(0).rgba, FieldArt::ComboBadge(1).rgba);
    EXPECT_EQ(FieldArt::ComboBadge(50).rgba, FieldArt::ComboBadge(FieldArt::kMaxCombo).rgba);
}

TEST(GameArt, IconsCoverTheGameAndUnknownNamesAreEmpty) {
    std::vector<std::string> names = IconArt::IconNames();
    for (const char* needed :
         {"pause", "play", "home", "retry", "music", "sound", "mute", "arrow_left", "arrow_right",
          "rocket", "return", "close", "coin", "gem", "logo"})
        EXPECT_NE(std::find(names.begin(), names.end(), needed), names.end()) << needed;
    std::set<std::vector<uint32_t>> seen;
    for (const std::string& name : names) seen.insert(IconArt::Icon(name).rgba);
    EXPECT_EQ(seen.size(), names.size());

    Log::SetEcho(false);
    Log::Clear();
    Image none = IconArt::Icon("no-such-icon");
    Log::SetEcho(true);
    EXPECT_TRUE(Log::Contains("no-such-icon"));
    ASSERT_EQ(none.w, IconArt::kIconSize);
    for (uint32_t px : none.rgba) ASSERT_EQ(UnpackRgba(px).a, 0);
}

}  // namespace
