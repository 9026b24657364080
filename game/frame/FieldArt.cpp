/*
 * Draws the pictures of the play field from code: bricks and their shadow, the pickup ring, the
 * bounce marker and the combo badge. Each picture function opens its own canvas, lays fills from
 * back to front and returns the image, so the order of fills decides what covers what. Shapes are
 * signed distances in pixels, negative inside. BrickTier takes its base colour from
 * BrickTierColor, which blends along TierStops.
 */
#include "FieldArt.h"

#include <cmath>
#include <string>

#include "ArtCanvas.h"
#include "ArtShapes.h"
#include "SampledShape.h"
#include "StrokeFont.h"

using namespace engine;
using namespace engine::art;

namespace {
const Color kWhite{1, 1, 1, 1};
}  // namespace

const std::array<Color, 7>& FieldArt::TierStops() {
    // From the weakest tier to the strongest: cool and calm to hot and rare.
    static const std::array<Color, 7> stops = {Hex(0x22C7B8), Hex(0x4CD471), Hex(0xFFC83A),
                                               Hex(0xFF8D3A), Hex(0xF5455C), Hex(0xE040A0),
                                               Hex(0x8C52FF)};
    return stops;
}

Color FieldArt::BrickTierColor(int tier, int tierCount) {
    // At least two tiers, or the division by tierCount - 1 below would divide by zero.
    tierCount = std::max(tierCount, 2);
    tier = std::clamp(tier, 0, tierCount - 1);
    const int stops = static_cast<int>(TierStops().size());
    // Runs from 0 for the first tier to 1 for the last; tier 5 of 11 gives 0.5.
    const float t = static_cast<float>(tier) / static_cast<float>(tierCount - 1);
    // Halfway between a blend through hues and a straight one: clean hues without the glare of
    // full brightness between stops.
    return Mix(AlongHues(TierStops().data(), stops, t), AlongStops(TierStops().data(), stops, t),
               0.5f);
}

Image FieldArt::BrickTier(int tier, int tierCount) {
    ArtCanvas cv(kBrickWidth, kBrickHeight);
    const Color base = BrickTierColor(tier, tierCount);
    const V c{kBrickWidth * 0.5f, kBrickHeight * 0.5f};
    const V half{c.x - 1.5f, c.y - 1.5f};
    const float radius = 15.f, lip = 6.f;
    auto whole = [=](V p) { return Box(p, c, half, radius); };
    // Moved up 3 pixels and 3 less in half height, the face shares its top edge with the whole
    // block and ends 6 pixels above its bottom, where the lip shows.
    auto face = [=](V p) { return Box(p, c + V{0, -lip * 0.5f}, half - V{0, lip * 0.5f}, radius); };
    // The lip under the face gives the block its thickness.
    cv.Fill(whole, Deepen(base, 0.42f));
    cv.Fill(face, Vertical(Lighten(base, 0.16f), Deepen(base, 0.06f), 2, kBrickHeight - lip));
    // A soft sheen over the upper half and a bright hairline along the top edge.
    cv.Fill(
        [=](V p) {
            return Box(p, c + V{0, -19}, {half.x - 9, 10}, 10);
        },
        [=](V p) {
            // Strongest down to y 8, gone at y 28.
            return Color{1, 1, 1, 0.22f * Clamp01(1.f - (p.y - 8.f) / 20.f)};
        },
        3.f);
    // A 2 pixel line, 0.6 to 2.6 inside the face's edge. Its alpha reaches 0 at y 21, so the cut
    // at y 22 leaves no visible end.
    cv.Fill([=](V p) { return Intersect(std::fabs(face(p) + 1.6f) - 1.f, p.y - 22.f); },
            [=](V p) {
                return Color{1, 1, 1, 0.45f * Clamp01(1.f - (p.y - 3.f) / 18.f)};
            });
    return cv.ToImage();
}

Image FieldArt::BrickShadow() {
    const int m = kBrickShadowMargin;
    // The canvas is larger than the brick by the margin on every side, giving the blur room; the
    // image must be placed with that same margin to line up with its brick.
    ArtCanvas cv(kBrickWidth + 2 * m, kBrickHeight + 2 * m);
    const V c{cv.Width() * 0.5f, cv.Height() * 0.5f};
    cv.Fill(
        [=](V p) {
            return Box(p, c, {kBrickWidth * 0.5f - 3.f, kBrickHeight * 0.5f - 3.f}, 15);
        },
        Color{0.04f, 0.02f, 0.1f, 0.5f}, 2.f * m - 4.f);
    return cv.ToImage();
}

Image FieldArt::PickupRing() {
    ArtCanvas cv(kPickupSize, kPickupSize);
    const V c{kPickupSize * 0.5f, kPickupSize * 0.5f};
    const float r = 33.f;
    cv.Fill([=](V p) { return art::Circle(p, c, 47.f); },
            [=](V p) {
                // A bell curve around the ring's radius: alpha is 0.45 at 33 pixels, about 0.17 at
                // 42 and only 0.04 at 47, where the shape ends.
                float d = (Length(p - c) - r) / 9.f;
                return Color{1, 1, 1, 0.45f * std::exp(-d * d)};
            });
    cv.Fill([=](V p) { return art::Circle(p, c, r); }, Color{1, 1, 1, 0.14f});
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, c, r)) - 4.5f; }, kWhite);
    cv.Fill(
        [=](V p) {
            // The arms of the plus reach 23 pixels from the centre (14 plus the cap of 9), clear
            // of the ring's inner edge at 28.5.
            return Union(Capsule(p, c + V{0, -14}, c + V{0, 14}, 9),
                         Capsule(p, c + V{-14, 0}, c + V{14, 0}, 9));
        },
        kWhite);
    return cv.ToImage();
}

Image FieldArt::BounceMarker() {
    const int size = 64;
    ArtCanvas cv(size, size);
    const V c{size * 0.5f, size * 0.5f};
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, c, 24.f)) - 2.5f; }, kWhite);
    cv.Fill([=](V p) { return art::Circle(p, c, 7.f); }, kWhite);
    return cv.ToImage();
}

Image FieldArt::ComboBadge(int combo) {
    // Values outside 1 to kMaxCombo take the nearest end, which keeps t below within 0 to 1.
    combo = std::clamp(combo, 1, kMaxCombo);
    ArtCanvas cv(kBadgeSize, kBadgeSize);
    const V c{kBadgeSize * 0.5f, kBadgeSize * 0.5f};
    const Color stops[] = {Hex(0xFFC83A), Hex(0xFF8D3A), Hex(0xF5455C), Hex(0xE040A0),
                           Hex(0x8C52FF)};
    const float t = (combo - 1) / static_cast<float>(kMaxCombo - 1);
    const Color base = AlongStops(stops, 5, t);
    // A higher combo gets more points and deeper notches: x1 has 11 points with an inner radius of
    // 51, and the highest combo has an inner radius of 46.
    const int points = 10 + combo;
    const float inner = 51.f - 5.f * t;
    const SampledShape burst(kBadgeSize, kBadgeSize,
                             [&](V p) { return Star(p, c, 57.f, inner, points) - 2.f; });
    const V drop{0, 3};
    // Sampling at p - drop moves the shape 3 pixels down, so its shadow peeks out below the burst.
    cv.Fill([&](V p) { return burst(p - drop); }, Color{0.1f, 0, 0.15f, 0.3f}, 3.f);
    cv.Fill(burst, Vertical(Lighten(base, 0.2f), Deepen(base, 0.15f), 6, 122));
    cv.Fill([&](V p) { return std::fabs(art::Circle(p, c, 41.f)) - 1.6f; }, Color{1, 1, 1, 0.55f});
    cv.Fill([&](V p) { return art::Circle(p, c, 39.f); },
            Vertical(Deepen(base, 0.05f), Deepen(base, 0.3f), 25, 103));

    const std::string label = "x" + std::to_string(combo);
    // Height is 40 unless the label would then be wider than 70 pixels; a label twice as wide as
    // high is drawn at 35.
    const float height = std::min(40.f, 70.f / StrokeFont::Width(label));
    const float stroke = height * 0.2f;
    const V at = c + V{0, 1};
    const SampledShape text(kBadgeSize, kBadgeSize, [&](V p) {
        return StrokeFont::Distance(label, p, at, height, stroke);
    });
    const Color outline = Deepen(base, 0.7f);
    // Taking 3 off the distance thickens the letters by 3 pixels all round. Shadow, outline and
    // white fill must keep this order, as each covers the middle of the one before.
    cv.Fill([&](V p) { return text(p - drop) - 3.f; }, outline.WithAlpha(0.6f), 2.f);
    cv.Fill([&](V p) { return text(p) - 3.f; }, outline);
    cv.Fill(text, kWhite);
    return cv.ToImage();
}
