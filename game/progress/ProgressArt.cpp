/*
 * Paints pictures from distance functions: a shape returns a value below zero inside itself,
 * measured in pixels, and Fill paints there. Each function hands GameArt::Drawn a name and a
 * painting routine, and returns the sprite it gets back. Layers go on in call order, so later
 * fills cover earlier ones, and y grows downward.
 */
#include "ProgressArt.h"

#include <cmath>

#include "ArtCanvas.h"
#include "GameArt.h"

using namespace engine;
using namespace engine::art;

namespace ProgressArt {

// Taking the absolute distance to a circle and subtracting 6 turns its outline into a band 12
// pixels wide: radius 72 becomes 66 to 78, which just fits the 80-pixel half canvas.
const Sprite* Ring() {
    return GameArt::Drawn("ring", [] {
        ArtCanvas cv(160, 160);
        cv.Fill([](V p) { return std::fabs(Circle(p, {80, 80}, 72)) - 6; }, Color{1, 1, 1, 1});
        return cv.ToImage();
    });
}

const Sprite* Lock() {
    return GameArt::Drawn("lock", [] {
        ArtCanvas cv(96, 96);
        cv.Fill([](V p) { return std::fabs(Arc(p, {48, 40}, 20, 180, 360)) - 6; },
                Color{1, 1, 1, 1});
        cv.Fill([](V p) { return engine::art::Box(p, {48, 62}, {30, 24}, 7); }, Color{1, 1, 1, 1});
        // The keyhole is cut last, since a body filled after it would cover it again.
        cv.Erase([](V p) {
            return Union(Circle(p, {48, 58}, 6), engine::art::Box(p, {48, 68}, {3, 8}, 2));
        });
        return cv.ToImage();
    });
}

const Sprite* Ribbon() {
    return GameArt::Drawn("ribbon", [] {
        ArtCanvas cv(640, 200);
        const Color gold = Hex(0xFFC83A), deep = Hex(0xD9851C), shade = Hex(0x9A5512);
        // The tails behind the band, notched at their ends, and the dark folds that tuck them in.
        auto tail = [](V p, float dir) {
            // dir mirrors the tail about x = 320: at +1 it runs from 540 to 638 with the notch at
            // 604. Its inner end lies under the band, which reaches 582.
            float x0 = 320 + dir * 220, x1 = 320 + dir * 318;
            V a{x0, 78}, b{x1, 78}, c{x1 - dir * 34, 124}, d{x1, 170}, e{x0, 170};
            return Polygon(p, {a, b, c, d, e});
        };
        for (float dir : {-1.f, 1.f}) {
            cv.Fill([&](V p) { return tail(p, dir) + 2; }, Vertical(deep, shade, 78, 170));
            cv.Fill(
                [dir](V p) {
                    V a{320 + dir * 220, 150}, b{320 + dir * 262, 170}, c{320 + dir * 220, 170};
                    return Polygon(p, {a, b, c});
                },
                Darken(shade, 0.3f));
        }
        // The band: a gentle arch, lighter at the top edge.
        auto band = [](V p) {
            // The bow is 18 in the middle and 0 at the ends, 262 pixels out, so the top edge runs
            // from y 30 to 48 and the bottom from 150 to 168. The seams below repeat this formula
            // and must change with it.
            float bow = 18 * std::cos((p.x - 320) / 262 * kPi * 0.5f);
            float top = 30 - bow + 18, bottom = 150 - bow + 18;
            return std::max({p.y - bottom, top - p.y, std::fabs(p.x - 320) - 262});
        };
        cv.Fill(band, Vertical(Lighten(gold, 0.25f), deep, 20, 170));
        // A thin light seam along the top and a darker one along the bottom.
        cv.Fill(
            [&](V p) {
                float bow = 18 * std::cos((p.x - 320) / 262 * kPi * 0.5f);
                return std::max(std::fabs(p.y - (54 - bow)) - 2.5f, std::fabs(p.x - 320) - 250);
            },
            Color{1, 1, 1, 0.55f});
        cv.Fill(
            [&](V p) {
                float bow = 18 * std::cos((p.x - 320) / 262 * kPi * 0.5f);
                return std::max(std::fabs(p.y - (158 - bow)) - 2.5f, std::fabs(p.x - 320) - 250);
            },
            Color{shade.r, shade.g, shade.b, 0.6f});
        return cv.ToImage();
    });
}

const Sprite* Rays() {
    return GameArt::Drawn("rays", [] {
        const int size = 512;
        ArtCanvas cv(size, size);
        V c{size * 0.5f, size * 0.5f};
        const int count = 14;
        cv.Fill(
            [&](V p) {
                V d = p - c;
                float r = Length(d);
                float a = std::atan2(d.y, d.x);
                float sector = 2 * kPi / count;
                // atan2 can be negative and fmod keeps the sign, so a full turn is added first;
                // rel then runs from minus half to plus half a sector, with 0 on the ray's axis.
                float rel = std::fmod(a + 2 * kPi, sector) - sector * 0.5f;
                // Each ray a wedge a third of its sector wide, in pixels at this radius.
                return std::fabs(rel) * r - sector * r * 0.18f;
            },
            [&](V p) {
                float r = Length(p - c) / (size * 0.5f);
                // Opacity reaches zero at radius 256, so the canvas edge cuts no ray visibly.
                return Color{1, 1, 1, 0.9f * (1 - Smoothstep(0.15f, 1.f, r))};
            },
            1.5f);
        return cv.ToImage();
    });
}

const Sprite* LevelMedal() {
    return GameArt::Drawn("levelMedal", [] {
        ArtCanvas cv(160, 160);
        V c{80, 80};
        const Color violet = Hex(0x7B5CFF), deep = Hex(0x4A2FC9);
        // Painted from back to front: lowered shadow, twelve-pointed rim, violet face, inner ring.
        cv.Fill([&](V p) { return Circle(p, c + V{0, 4}, 74); }, Color{0, 0, 0, 0.35f}, 6);
        cv.Fill([&](V p) { return Star(p, c, 76, 62, 12); }, Hex(0xFFC83A));
        cv.Fill([&](V p) { return Circle(p, c, 58); },
                Vertical(Lighten(violet, 0.2f), deep, 22, 138));
        cv.Fill([&](V p) { return std::fabs(Circle(p, c, 52)) - 2; }, Color{1, 1, 1, 0.35f});
        // A soft gloss over the upper half.
        cv.Fill([&](V p) { return Ellipse(p, {80, 52}, {40, 22}); }, Color{1, 1, 1, 0.16f}, 8);
        return cv.ToImage();
    });
}

const Sprite* Haze() {
    return GameArt::Drawn("haze", [] {
        const int size = 256;
        ArtCanvas cv(size, size);
        V c{size * 0.5f, size * 0.5f};
        cv.Fill([&](V p) { return Circle(p, c, size * 0.5f); },
                [&](V p) {
                    float r = Length(p - c) / (size * 0.5f);
                    // Squaring thins the outer glow: halfway out, 0.5 becomes 0.25.
                    float a = 1 - Smoothstep(0.f, 1.f, r);
                    return Color{1, 1, 1, a * a};
                });
        return cv.ToImage();
    });
}

}  // namespace ProgressArt
