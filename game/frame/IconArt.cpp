/*
 * Draws icons from distance functions: each takes a canvas point and returns how far it lies from
 * a shape's edge, negative inside, and the canvas fills the inside. Subtracting a number therefore
 * grows a shape and rounds its corners, while Union, Intersect and Subtract combine shapes.
 * Coordinates run over the 128-unit square with y pointing down, so angles increase clockwise.
 * Icon finds a painter by name in a table built on first use and runs it on a new canvas. Coloured
 * painters fill several layers, each over the ones before, so the order of their Fill calls
 * matters.
 */
#include "IconArt.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ArtCanvas.h"
#include "ArtShapes.h"
#include "FieldArt.h"
#include "Log.h"

using namespace engine;
using namespace engine::art;

namespace {

const Color kWhite{1, 1, 1, 1};

constexpr float kI = IconArt::kIconSize;
const V kIconCenter{kI * 0.5f, kI * 0.5f};

using IconPainter = std::function<void(ArtCanvas&)>;

// `dx` slides the whole speaker sideways to make room for what stands to its right: the cone's
// wide edge is at x = 58 for "sound" (-6) and x = 54 for "mute" (-10), before its rounding of 3.
float Speaker(V p, float dx) {
    float box = Box(p, {34 + dx, 64}, {12, 15}, 3);
    float cone = Polygon(p, {{38 + dx, 49}, {64 + dx, 28}, {64 + dx, 100}, {38 + dx, 79}}) - 3.f;
    return Union(box, cone);
}

// The barbs run from the head to points `headSize` back and `headSize` to either side, so they
// open at 45 degrees. For arrow_left, head (28, 64) and size 30 put `back` at (58, 64) and the
// barb ends at (58, 34) and (58, 94). The tail and head must differ, or there is no direction to
// follow.
float Arrow(V p, V tail, V head, float width, float headSize) {
    V d = (head - tail).Normalized();
    V n{-d.y, d.x};
    V back = head - d * headSize;
    float shaft = Capsule(p, tail, head - d * 2.f, width);
    float h1 = Capsule(p, head, back + n * headSize, width);
    float h2 = Capsule(p, head, back - n * headSize, width);
    return Union(shaft, Union(h1, h2));
}

const std::vector<std::pair<std::string, IconPainter>>& IconPainters() {
    // Built once by the lambda called on the spot, then shared by reference. The order of the
    // entries is the order IconNames reports.
    static const std::vector<std::pair<std::string, IconPainter>> icons = [] {
        std::vector<std::pair<std::string, IconPainter>> v;
        // `v` may be held by reference because `glyph` is used only while the table is being
        // built, but the stored painter outlives this call and so keeps its own copy of `sdf`.
        auto glyph = [&v](const std::string& name, std::function<float(V)> sdf) {
            v.push_back({name, [sdf](ArtCanvas& cv) { cv.Fill(sdf, kWhite); }});
        };
        glyph("pause", [](V p) {
            return Union(Box(p, {46, 64}, {11, 34}, 6), Box(p, {82, 64}, {11, 34}, 6));
        });
        glyph("play", [](V p) { return Polygon(p, {{44, 34}, {44, 94}, {96, 64}}) - 7.f; });
        glyph("home", [](V p) {
            float roof = Polygon(p, {{64, 24}, {108, 62}, {20, 62}}) - 5.f;
            float body = Box(p, {64, 80}, {30, 26}, 6);
            float door = Box(p, {64, 94}, {9, 15}, 4);
            return Subtract(Union(roof, body), door);
        });
        // The ring runs from 20 to 290 degrees, leaving a quarter-turn gap. The arrowhead sits on
        // the end at 290, about (75.6, 32.1); its tip is 16 further along the tangent, near (90.7,
        // 37.5), pointing into the gap. Changing `a1` moves the ring's end and the head together.
        glyph("retry", [](V p) {
            float a1 = 290.f;
            float ring = Arc(p, kIconCenter, 34.f, 20.f, a1) - 6.f;
            float r = a1 * kDeg2Rad;
            V at{kIconCenter.x + 34.f * std::cos(r), kIconCenter.y + 34.f * std::sin(r)};
            V tangent{-std::sin(r), std::cos(r)}, radial{std::cos(r), std::sin(r)};
            float head =
                Polygon(p, {at + tangent * 16.f, at + radial * 15.f, at - radial * 15.f}) - 2.f;
            return Union(ring, head);
        });
        glyph("music", [](V p) {
            // The point is turned about the note head's centre instead of turning the ellipse,
            // which tilts the shape without needing a rotated version of it.
            float h1 = Ellipse(Turn(p, {44, 92}, 20), {44, 92}, {14, 10.5f});
            float h2 = Ellipse(Turn(p, {90, 82}, 20), {90, 82}, {14, 10.5f});
            float s1 = Box(p, {55, 60}, {4, 32});
            float s2 = Box(p, {101, 50}, {4, 32});
            float beam = Polygon(p, {{51, 28}, {105, 14}, {105, 32}, {51, 46}}) - 1.f;
            return Union(Union(Union(h1, h2), Union(s1, s2)), beam);
        });
        glyph("sound", [](V p) {
            float waves =
                Union(Arc(p, {64, 64}, 20, -42, 42) - 4.5f, Arc(p, {64, 64}, 36, -45, 45) - 4.5f);
            return Union(Speaker(p, -6), waves);
        });
        glyph("mute", [](V p) {
            float x =
                Union(Capsule(p, {82, 50}, {108, 78}, 10), Capsule(p, {108, 50}, {82, 78}, 10));
            return Union(Speaker(p, -10), x);
        });
        glyph("arrow_left", [](V p) { return Arrow(p, {100, 64}, {28, 64}, 15, 30); });
        glyph("arrow_right", [](V p) { return Arrow(p, {28, 64}, {100, 64}, 15, 30); });
        glyph("return", [](V p) {
            return Union(Arrow(p, {64, 18}, {64, 90}, 15, 28),
                         Capsule(p, {32, 110}, {96, 110}, 11));
        });
        glyph("close", [](V p) {
            return Union(Capsule(p, {36, 36}, {92, 92}, 17), Capsule(p, {92, 36}, {36, 92}, 17));
        });
        glyph("star", [](V p) { return Star(p, {64, 68}, 48, 21, 5) - 4.f; });
        glyph("settings", [](V p) {
            float d = art::Circle(p, kIconCenter, 34);
            // One tooth is described at the top and the point is turned in steps of 45 degrees,
            // giving eight teeth around the disc. The hole is cut last so that it goes through
            // everything joined before it.
            for (int i = 0; i < 8; ++i)
                d = Union(d, Box(Turn(p, kIconCenter, i * 45.f), {64, 24}, {9.5f, 12}, 3));
            return Subtract(d, art::Circle(p, kIconCenter, 14));
        });
        glyph("check", [](V p) {
            return Union(Capsule(p, {30, 66}, {54, 90}, 17), Capsule(p, {54, 90}, {100, 40}, 17));
        });
        glyph("plus", [](V p) {
            return Union(Capsule(p, {64, 28}, {64, 100}, 18), Capsule(p, {28, 64}, {100, 64}, 18));
        });
        glyph("trophy", [](V p) {
            float top = Box(p, {64, 34}, {30, 12}, 4);
            // 40 - p.y is negative below y = 40, so the intersection keeps only the lower part of
            // the circle, from y = 40 down to 72. The box above covers the flat cut.
            float bowl = Intersect(art::Circle(p, {64, 42}, 30), 40.f - p.y);
            float handles =
                Union(Arc(p, {36, 48}, 12, 90, 270) - 4.5f, Arc(p, {92, 48}, 12, -90, 90) - 4.5f);
            float stem = Box(p, {64, 82}, {6, 12});
            float base = Box(p, {64, 101}, {24, 7}, 3);
            return Union(Union(Union(top, bowl), handles), Union(stem, base));
        });
        glyph("heart", [](V p) {
            // The classic heart: two round lobes meeting in a point, in a unit space with y up.
            const float scale = 80.f;
            // Taking the absolute x folds the right half onto the left, so one lobe serves for
            // both. The tip at (64, 108) becomes the origin, and the notch at (64, 28) becomes (0,
            // 1).
            V q{std::fabs(p.x - 64.f) / scale, (108.f - p.y) / scale};
            float d;
            // Beyond the line x + y = 1 the nearest edge is the round lobe, whose radius is a
            // quarter of the square root of 2, so the arc passes through the notch and meets the
            // straight side.
            if (q.x + q.y > 1.f) {
                d = Length(q - V{0.25f, 0.75f}) - 0.35355f;
            } else {
                // `t` projects the point onto the diagonal side, clamped so that it never goes
                // past the tip. The result is the nearer of that side and the notch, negative when
                // y is at least x. At (64, 64), q is (0, 0.55) and t is 0.275, giving about -0.39,
                // or 31 canvas units inside after scaling.
                float t = 0.5f * std::max(q.x + q.y, 0.f);
                d = std::sqrt(std::min(Vector2::Dot(q - V{0, 1}, q - V{0, 1}),
                                       Vector2::Dot(q - V{t, t}, q - V{t, t}))) *
                    (q.x - q.y > 0 ? 1.f : -1.f);
            }
            return d * scale;
        });
        glyph("video", [](V p) {
            float body = Box(p, {52, 64}, {34, 26}, 9);
            float lens = Polygon(p, {{88, 64}, {110, 46}, {110, 82}}) - 3.f;
            return Union(body, lens);
        });

        v.push_back(
            {"rocket", [](ArtCanvas& cv) {
                 // Drawn upright about the centre, then turned to fly up and to the right.
                 auto local = [](V p) { return Turn(p, kIconCenter, 45); };
                 // The hull is the overlap of two circles of radius 58 whose centres are 80 apart.
                 // It is 36 wide at y = 64 and would come to points at y = 22 and y = 106; the
                 // last term cuts it flat at y = 92.
                 auto body = [&](V p) {
                     V q = local(p);
                     return Intersect(
                         Intersect(art::Circle(q, {104, 64}, 58), art::Circle(q, {24, 64}, 58)),
                         q.y - 92.f);
                 };
                 auto fins = [&](V p) {
                     V q = local(p);
                     float l = Polygon(q, {{50, 64}, {30, 86}, {30, 100}, {50, 88}}) - 2.f;
                     float r = Polygon(q, {{78, 64}, {98, 86}, {98, 100}, {78, 88}}) - 2.f;
                     return Union(l, r);
                 };
                 // `s` scales the flame about a fixed top, so the inner flame stays within the
                 // outer one: before rounding, the tip is at y = 124 for s = 1 and y = 115 for s =
                 // 0.55.
                 auto flame = [&](V p, float s) {
                     V q = local(p);
                     float ball = art::Circle(q, {64, 103}, 9.f * s);
                     float tip = Polygon(
                         q, {{64 - 8.f * s, 104}, {64 + 8.f * s, 104}, {64, 104 + 20.f * s}});
                     return Union(ball, tip - 1.f);
                 };
                 cv.Fill([&](V p) { return flame(p, 1.f); }, Hex(0xFF8A3D));
                 cv.Fill([&](V p) { return flame(p, 0.55f); }, Hex(0xFFE066));
                 cv.Fill(fins, Hex(0xF0435A));
                 cv.Fill([&](V p) { return Box(local(p), {64, 94}, {11, 4}, 2); }, Hex(0x5B6478));
                 // The side is chosen in the rocket's own upright frame, so the shading line turns
                 // with it.
                 cv.Fill(body,
                         [&](V p) { return local(p).x > 66 ? Hex(0xD6DCE8) : Hex(0xF7F9FC); });
                 cv.Fill([&](V p) { return Intersect(body(p), local(p).y - 40.f); }, Hex(0xF0435A));
                 cv.Fill(
                     [&](V p) {
                         // The two bounds leave the strip from y = 37 to 41, which covers the seam
                         // where the red nose ends at 40.
                         return Intersect(Intersect(body(p), local(p).y - 41.f), 37.f - local(p).y);
                     },
                     Hex(0xC22C43));
                 cv.Fill([&](V p) { return art::Circle(local(p), {64, 60}, 11.f); }, Hex(0x34425A));
                 cv.Fill(
                     [&](V p) {
                         return art::Circle(local(p), {64, 60}, 7.5f);
                     },
                     [&](V p) {
                         return Mix(Hex(0x8FE3FF), Hex(0x2D9CDB), (local(p).y - 53.f) / 14.f);
                     });
                 cv.Fill(
                     [&](V p) {
                         return art::Circle(local(p), {61.5f, 57.5f}, 2.4f);
                     },
                     Color{1, 1, 1, 0.9f});
             }});
        v.push_back(
            {"coin", [](ArtCanvas& cv) {
                 cv.Fill([](V p) { return art::Circle(p, kIconCenter, 52); }, Hex(0xE8950F));
                 // The face is smaller than the rim and sits 2.5 higher, so the rim shows by only
                 // 0.5 at the top but 5.5 at the bottom, which reads as the coin's thickness.
                 cv.Fill(
                     [](V p) {
                         return art::Circle(p, kIconCenter + V{0, -2.5f}, 49);
                     },
                     Vertical(Hex(0xFFDD55), Hex(0xFFB020), 14, 110));
                 cv.Fill(
                     [](V p) {
                         // The absolute distance turns the disc into its outline: a ring 1.8 to
                         // each side of radius 38.
                         return std::fabs(art::Circle(p, kIconCenter + V{0, -2.5f}, 38)) - 1.8f;
                     },
                     Color{0.85f, 0.5f, 0.02f, 0.55f});
                 const V star = kIconCenter + V{0, -1.5f};
                 // A pale star 1.5 higher goes down first; the darker one then covers all but its
                 // upper edges, leaving a highlight.
                 cv.Fill(
                     [&](V p) {
                         return Star(p - V{0, -1.5f}, star, 24, 10.5f, 5) - 1.5f;
                     },
                     Color{1, 0.95f, 0.7f, 0.9f});
                 cv.Fill([&](V p) { return Star(p, star, 24, 10.5f, 5) - 1.5f; }, Hex(0xE8950F));
                 cv.Fill(
                     [](V p) {
                         return Arc(p, kIconCenter + V{0, -2.5f}, 43, 200, 250) - 2.6f;
                     },
                     Color{1, 1, 1, 0.7f});
             }});
        v.push_back(
            {"gem", [](ArtCanvas& cv) {
                 const std::vector<V> outline = {
                     {34, 30}, {94, 30}, {116, 56}, {64, 112}, {12, 56}};
                 // Facets share corners, and growing each by 0.35 makes neighbours overlap so that
                 // no gap shows along their common edges. The full outline is filled beneath them
                 // first.
                 auto facet = [&cv](std::vector<V> corners, Color c) {
                     cv.Fill([corners](V p) { return Polygon(p, corners) - 0.35f; }, c);
                 };
                 facet(outline, Hex(0x2AAAE8));
                 facet({{34, 30}, {12, 56}, {42, 56}}, Hex(0x7FE0FF));
                 facet({{34, 30}, {94, 30}, {86, 56}, {42, 56}}, Hex(0xB5F1FF));
                 facet({{94, 30}, {116, 56}, {86, 56}}, Hex(0x4CC6F5));
                 facet({{12, 56}, {42, 56}, {64, 112}}, Hex(0x2AA4E6));
                 facet({{42, 56}, {86, 56}, {64, 112}}, Hex(0x3DBBF2));
                 facet({{86, 56}, {116, 56}, {64, 112}}, Hex(0x1681CC));
                 cv.Fill([](V p) { return Star(p, {46, 40}, 9, 2.2f, 4); }, Color{1, 1, 1, 0.95f});
             }});
        v.push_back(
            {"logo", [](ArtCanvas& cv) {
                 cv.Fill(
                     [](V p) {
                         return Box(p, kIconCenter, {58, 58}, 28);
                     },
                     [](V p) {
                         // The blend follows the diagonal: 0 at (6, 6), 0.5 at the centre and 1 at
                         // (122, 122).
                         return Mix(Hex(0x6A4CFF), Hex(0xFF5C9A), (p.x + p.y - 12.f) / 232.f);
                     });
                 cv.Fill(
                     [](V p) {
                         return Box(p, kIconCenter + V{0, -30}, {52, 26}, 22);
                     },
                     Color{1, 1, 1, 0.08f});
                 const V bricks[] = {{37, 38}, {64, 38}, {91, 38}, {50, 58}, {78, 58}};
                 const int tiers[] = {0, 2, 4, 1, 3};
                 for (int i = 0; i < 5; ++i) {
                     V at = bricks[i];
                     // Dividing by 6 maps tiers 0 to 6 onto 0 to 1. The stops are passed as a bare
                     // pointer with a count, so TierStops must hold at least seven colours.
                     Color c = AlongStops(FieldArt::TierStops().data(), 7, tiers[i] / 6.f);
                     cv.Fill(
                         [at](V p) {
                             return Box(p, at + V{0, 2}, {12, 7.5f}, 4);
                         },
                         Color{0.1f, 0, 0.2f, 0.25f});
                     cv.Fill([at](V p) { return Box(p, at, {12, 7.5f}, 4); }, Lighten(c, 0.05f));
                 }
                 // The trail climbs away from the ball through (57, 84), (65, 77) and (73, 70),
                 // fading from 0.85 to 0.63 to 0.41.
                 for (int i = 0; i < 3; ++i) {
                     V at = V{49, 91} + V{8.f, -7.f} * static_cast<float>(i + 1);
                     cv.Fill([at](V p) { return art::Circle(p, at, 2.6f); },
                             Color{1, 1, 1, 0.85f - i * 0.22f});
                 }
                 cv.Fill([](V p) { return art::Circle(p, {44, 96}, 9.5f); }, kWhite);
                 cv.Fill([](V p) { return art::Circle(p, {41.5f, 93.5f}, 3.f); }, Hex(0xE8ECFF));
             }});
        return v;
    }();
    return icons;
}

}  // namespace

Image IconArt::Icon(const std::string& name) {
    // The scan stops at the first match, and the icon is painted afresh on every call, so callers
    // that need it often should keep the image.
    for (const auto& [iconName, paint] : IconPainters()) {
        if (iconName != name) continue;
        ArtCanvas cv(kIconSize, kIconSize);
        paint(cv);
        return cv.ToImage();
    }
    Log::Warning("IconArt: no icon named \"" + name + "\"");
    return ArtCanvas(kIconSize, kIconSize).ToImage();
}

std::vector<std::string> IconArt::IconNames() {
    std::vector<std::string> names;
    for (const auto& entry : IconPainters()) names.push_back(entry.first);
    return names;
}
