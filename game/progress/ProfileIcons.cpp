/*
 * Paints the profile pictures from distance functions and holds the price and name that belong to
 * each. A shape is a function of a point that is negative inside and positive outside, so shapes
 * are joined, cut and outlined by arithmetic before the canvas fills them. Picture picks a painter
 * by icon number and runs it on a new canvas; the painter lays a Backdrop and then draws over it,
 * later fills covering earlier ones. Painters, Offers and Name are parallel lists, so one index
 * must mean the same icon in all three.
 */
#include "progress/ProfileIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "frame/GameArt.h"
#include "frame/GameData.h"
#include "render/ArtCanvas.h"

using namespace engine;
using namespace engine::art;

namespace {

// The painters use plain pixel coordinates on this 160 by 160 canvas, with y growing downwards. A
// new size would move what is built on kC but leave points such as {38, 70} where they are.
constexpr int kSize = 160;
constexpr float kC = kSize * 0.5f;
const V kCentre{kC, kC};
const Color kInkFace = Hex(0x2A1B3D);

// Radius 76, which leaves 4 pixels free between the badge and the canvas edge.
float Badge(V p) {
    return art::Circle(p, kCentre, kC - 4);
}
template <class Sdf>
auto OnBadge(Sdf sdf) {
    // The shape is captured by value, so the returned function does not depend on the argument's
    // lifetime.
    return [sdf](V p) { return Intersect(sdf(p), Badge(p)); };
}

// A round badge lit from the top, with a light rim, over which the picture is drawn.
void Backdrop(ArtCanvas& cv, Color top, Color bottom) {
    // The share of the bottom colour grows with y: none at 0, half at 80.
    cv.Fill(Badge, [=](V p) { return Mix(top, bottom, p.y / kSize); });
    // The highlight needs the clip: at y 20 it reaches about 50 pixels to each side of the middle,
    // the badge only about 47.
    cv.Fill(OnBadge([](V p) { return Ellipse(p, {kC, 40}, {62, 34}); }), Color{1, 1, 1, 0.10f}, 14);
    // Not positive where Badge lies between -6 and 0, which makes a band 6 pixels wide just inside
    // the edge, from radius 70 to 76.
    cv.Fill([](V p) { return std::fabs(Badge(p) + 3) - 3; }, Color{1, 1, 1, 0.35f});
}

// Not clipped to the badge, so callers must keep the disc inside it.
void Dot(ArtCanvas& cv, V at, float r, Color c) {
    cv.Fill([=](V p) { return art::Circle(p, at, r); }, c);
}
// The gap is measured from the middle to one eye: 24 puts the eyes at x 56 and 104.
void Eyes(ArtCanvas& cv, float y, float gap, float r, Color c = kInkFace) {
    for (float s : {-1.f, 1.f}) {
        Dot(cv, {kC + s * gap, y}, r, c);
        // The glint's offset is not multiplied by s, so it sits to the upper left in both eyes, as
        // from one light. With r 9 it is 2.7 left, 3.15 up and 2.7 in radius.
        Dot(cv, {kC + s * gap - r * 0.3f, y - r * 0.35f}, r * 0.3f, Color{1, 1, 1, 0.9f});
    }
}
// The point `at` is the centre of the circle that the curve belongs to, so the mouth itself lies r
// away from it. Taking off half the width turns the thin arc into a stroke, 4 pixels to each side
// for a width of 8.
void Mouth(ArtCanvas& cv, V at, float r, float width, Color c = kInkFace) {
    cv.Fill([=](V p) { return Arc(p, at, r, 30, 150) - width * 0.5f; }, c);
}
void Cheeks(ArtCanvas& cv, float y, float gap) {
    for (float s : {-1.f, 1.f})
        cv.Fill(
            [=](V p) {
                return Ellipse(p, {kC + s * gap, y}, {10, 6});
            },
            Color{1, 0.45f, 0.5f, 0.45f}, 3);
}
// A creature's head: a disc with two ears of `ear` shape, all in `fur`, shaded to the bottom.
void Head(ArtCanvas& cv, Color fur, float radius, const std::function<float(V)>& ears) {
    // The centre is 10 pixels below the badge's, which leaves room for ears: radius 50 covers y 40
    // to 140. Joining ears and disc before the fill gives them one gradient with no seam.
    auto head = [=](V p) { return Union(art::Circle(p, {kC, kC + 10}, radius), ears(p)); };
    cv.Fill(OnBadge(head),
            [=](V p) { return Mix(Lighten(fur, 0.1f), Deepen(fur, 0.25f), p.y / kSize); });
}

using Painter = std::function<void(ArtCanvas&)>;

// Built on the first call and kept. The position in the list is the icon number, which is also
// what Select_Icon stores, so moving an entry changes the picture of players who chose it.
const std::vector<Painter>& Painters() {
    static const std::vector<Painter> painters = {
        // 0: the sunny smile.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xFFE36E), Hex(0xFFB020));
            Eyes(cv, 68, 24, 9);
            Mouth(cv, {kC, 82}, 28, 8);
            Cheeks(cv, 98, 46);
        },
        // 1: cat.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x6FD3FF), Hex(0x2E86DE));
            // The second ear is the first mirrored about x 80, so 38 becomes 122 and 78 becomes
            // 82. A change to one needs the same change in the other.
            Head(cv, Hex(0xFF9F43), 50, [](V p) {
                return Union(Polygon(p, {{38, 70}, {48, 22}, {78, 50}}),
                             Polygon(p, {{122, 70}, {112, 22}, {82, 50}}));
            });
            cv.Fill([](V p) { return Polygon(p, {{46, 56}, {50, 34}, {66, 50}}); }, Hex(0xFFC9A8));
            cv.Fill(
                [](V p) {
                    return Polygon(p, {{114, 56}, {110, 34}, {94, 50}});
                },
                Hex(0xFFC9A8));
            Eyes(cv, 86, 20, 7);
            cv.Fill([](V p) { return Polygon(p, {{72, 98}, {88, 98}, {80, 106}}); }, Hex(0xFF5E7E));
            for (float s : {-1.f, 1.f})
                for (float dy : {-4.f, 4.f})
                    cv.Fill(
                        [=](V p) {
                            // Two whiskers a side that fan out: they start at y 102 and 106 and
                            // end at 92 and 108. Taking off 1.4 makes each 2.8 thick.
                            return Segment(p, {kC + s * 18, 104 + dy * 0.5f},
                                           {kC + s * 48, 100 + dy * 2}) -
                                   1.4f;
                        },
                        Color{0.2f, 0.1f, 0.1f, 0.6f});
        },
        // 2: bear.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xA8E6A1), Hex(0x3BAA5C));
            Head(cv, Hex(0x9C6B4E), 50, [](V p) {
                return Union(art::Circle(p, {40, 50}, 18), art::Circle(p, {120, 50}, 18));
            });
            Dot(cv, {40, 50}, 9, Hex(0xE3B58F));
            Dot(cv, {120, 50}, 9, Hex(0xE3B58F));
            // The muzzle goes on before the nose and mouth, which it would otherwise cover.
            cv.Fill([](V p) { return Ellipse(p, {kC, 108}, {24, 18}); }, Hex(0xE3B58F));
            Eyes(cv, 84, 20, 7);
            cv.Fill([](V p) { return Ellipse(p, {kC, 100}, {9, 6}); }, kInkFace);
            Mouth(cv, {kC, 104}, 8, 3);
        },
        // 3: frog.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xFFD1E8), Hex(0xFF7EB6));
            // The bumps that carry the eyes are passed as ears, so they share the head's colour
            // and shading.
            Head(cv, Hex(0x5BD46A), 50, [](V p) {
                return Union(art::Circle(p, {52, 58}, 22), art::Circle(p, {108, 58}, 22));
            });
            for (float x : {52.f, 108.f}) {
                Dot(cv, {x, 58}, 15, Hex(0xFFFFFF));
                // Both pupils sit 2 pixels right and down of their whites, so the eyes look the
                // same way.
                Dot(cv, {x + 2, 60}, 8, kInkFace);
            }
            Mouth(cv, {kC, 84}, 34, 6, Hex(0x1F6B2E));
            Cheeks(cv, 102, 42);
        },
        // 4: panda.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xC9B8FF), Hex(0x7B5CE0));
            Head(cv, Hex(0xFFFFFF), 50, [](V p) {
                return Union(art::Circle(p, {42, 48}, 17), art::Circle(p, {118, 48}, 17));
            });
            // Head has already painted the ears white as part of one shape. The same circles are
            // filled again in the dark colour, over the part of the head they overlap.
            Dot(cv, {42, 48}, 17, Hex(0x2B2B36));
            Dot(cv, {118, 48}, 17, Hex(0x2B2B36));
            for (float s : {-1.f, 1.f})
                cv.Fill(
                    [=](V p) {
                        // Turning the point about the patch's own centre tilts the patch without
                        // moving it, and the sign of s makes the two tilts mirror each other.
                        return Ellipse(Turn(p, {kC + s * 22, 86}, s * 30), {kC + s * 22, 86},
                                       {13, 17});
                    },
                    Hex(0x2B2B36));
            Eyes(cv, 84, 22, 5, Hex(0xFFFFFF));
            cv.Fill([](V p) { return Ellipse(p, {kC, 104}, {8, 5}); }, Hex(0x2B2B36));
            Mouth(cv, {kC, 106}, 7, 3, Hex(0x2B2B36));
        },
        // 5: robot.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xFFB86B), Hex(0xF2703A));
            // Drawn before the body, which hides its lower end: the stroke runs to y 55 and the
            // body starts at 54.
            cv.Fill([](V p) { return Segment(p, {kC, 30}, {kC, 52}) - 3; }, Hex(0x8A94A6));
            Dot(cv, {kC, 28}, 8, Hex(0xFF4D5E));
            cv.Fill(
                [](V p) {
                    return Box(p, {kC, 94}, {46, 40}, 14);
                },
                [](V p) { return Mix(Hex(0xE4E9F2), Hex(0x9AA5B8), p.y / kSize); });
            cv.Fill([](V p) { return Box(p, {kC, 86}, {34, 14}, 8); }, Hex(0x1D2433));
            for (float s : {-1.f, 1.f}) Dot(cv, {kC + s * 16, 86}, 6, Hex(0x5CF2FF));
            for (int i = 0; i < 4; ++i)
                cv.Fill(
                    [i](V p) {
                        // The centres are at x 62, 74, 86 and 98, even about the middle, with gaps
                        // of 5 pixels between bars 7 wide.
                        return Box(p, {kC - 18 + 12.f * i, 116}, {3.5f, 5}, 1.5f);
                    },
                    Hex(0x5A6478));
            // Centred at x 30 and 130, these overlap the body's sides at 34 and 126 by one pixel,
            // so no gap shows.
            for (float s : {-1.f, 1.f})
                cv.Fill([=](V p) { return Box(p, {kC + s * 50, 94}, {5, 14}, 3); }, Hex(0x8A94A6));
        },
        // 6: ghost.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x5B4B9A), Hex(0x2A1F5C));
            auto body = [](V p) {
                // The disc and the box are both 38 to each side, so the round top runs straight
                // into the sides, from x 42 to 118.
                float shape = Union(art::Circle(p, {kC, 70}, 38), Box(p, {kC, 99}, {38, 27}));
                // A scalloped hem: bites out of the bottom edge between the three tails.
                float bites = std::min({art::Circle(p, {kC - 19, 128}, 9.5f),
                                        art::Circle(p, {kC + 19, 128}, 9.5f),
                                        art::Circle(p, {kC - 57, 128}, 9.5f)});
                // The body ends at y 126 and the bites are centred just below, at 128. Those at x
                // 61 and 99 cut the hem into tails of about 42 to 52, 70 to 90 and 108 to 118.
                return Subtract(shape, bites);
            };
            cv.Fill(OnBadge(body),
                    [](V p) { return Mix(Hex(0xFFFFFF), Hex(0xD8D2F5), p.y / kSize); });
            for (float s : {-1.f, 1.f})
                cv.Fill([=](V p) { return Ellipse(p, {kC + s * 14, 72}, {6, 9}); }, kInkFace);
            cv.Fill([](V p) { return Ellipse(p, {kC, 94}, {7, 8}); }, kInkFace);
        },
        // 7: alien.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x1F2A55), Hex(0x0B1026));
            // The remainder scatters the heights without random numbers, so the picture is the
            // same each time: y runs 30, 81, 64, 47, 30, 81. The head, drawn next, covers the
            // second, third and fourth dots.
            for (int i = 0; i < 6; ++i)
                Dot(cv, {24.f + 23.f * i, 30.f + 17.f * ((i * 7) % 4)}, 1.8f, Color{1, 1, 1, 0.8f});
            cv.Fill(
                [](V p) {
                    return Ellipse(p, {kC, 86}, {44, 52});
                },
                [](V p) { return Mix(Hex(0x9CFF8F), Hex(0x3CC46B), p.y / kSize); });
            for (float s : {-1.f, 1.f})
                cv.Fill(
                    [=](V p) {
                        return Ellipse(Turn(p, {kC + s * 20, 84}, s * -28), {kC + s * 20, 84},
                                       {15, 9});
                    },
                    Hex(0x0B1026));
            Mouth(cv, {kC, 108}, 10, 3, Hex(0x1C5E34));
        },
        // 8: fox.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xB8F0FF), Hex(0x44B4D9));
            Head(cv, Hex(0xF77F2F), 48, [](V p) {
                return Union(Polygon(p, {{34, 80}, {36, 20}, {78, 54}}),
                             Polygon(p, {{126, 80}, {124, 20}, {82, 54}}));
            });
            cv.Fill(OnBadge([](V p) {
                        // The second term is just a sign, enough to drop what lies at or above y
                        // 82. The circle would start at 66, so its top is cut flat.
                        return Intersect(art::Circle(p, {kC, 100}, 34), p.y > 82 ? -1.f : 1.f);
                    }),
                    Hex(0xFFF3E6));
            Eyes(cv, 84, 20, 6);
            Dot(cv, {kC, 106}, 6, kInkFace);
        },
        // 9: penguin.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xFFF1A8), Hex(0xFFC94A));
            // A head without ears: the constant 1000 means far outside everywhere, so joining it
            // leaves the plain disc.
            Head(cv, Hex(0x26304A), 52, [](V) { return 1e3f; });
            cv.Fill(
                [](V p) {
                    // The circles are 36 apart with radius 24, so they overlap into one face patch
                    // with a dip at the top.
                    return Union(art::Circle(p, {62, 96}, 24), art::Circle(p, {98, 96}, 24));
                },
                Hex(0xFFFFFF));
            Eyes(cv, 90, 16, 6);
            cv.Fill(
                [](V p) {
                    return Polygon(p, {{68, 104}, {92, 104}, {80, 118}});
                },
                Hex(0xFF9F1C));
        },
        // 10: owl.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x2E3B6B), Hex(0x141B3A));
            Head(cv, Hex(0xA9744F), 50, [](V p) {
                return Union(Polygon(p, {{36, 60}, {40, 30}, {64, 48}}),
                             Polygon(p, {{124, 60}, {120, 30}, {96, 48}}));
            });
            for (float s : {-1.f, 1.f}) {
                // Three discs on one centre, drawn from large to small; in another order the
                // larger would hide the smaller.
                Dot(cv, {kC + s * 22, 84}, 19, Hex(0xFFF3D6));
                Dot(cv, {kC + s * 22, 84}, 10, Hex(0xFFB703));
                Dot(cv, {kC + s * 22, 84}, 5, kInkFace);
            }
            cv.Fill(
                [](V p) {
                    return Polygon(p, {{72, 100}, {88, 100}, {80, 114}});
                },
                Hex(0xFFB703));
        },
        // 11: a star.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x7FB2FF), Hex(0x3557D6));
            cv.Fill(
                [](V p) {
                    // Taking off 4 moves the edge outwards by that much, which also softens the
                    // points.
                    return Star(p, {kC, 84}, 52, 22, 5) - 4;
                },
                [](V p) { return Mix(Hex(0xFFF2A0), Hex(0xFFB800), p.y / kSize); });
            cv.Fill(
                [](V p) {
                    return std::fabs(Star(p, {kC, 84}, 52, 22, 5) - 4) - 2;
                },
                Color{1, 1, 1, 0.5f});
        },
        // 12: a crown.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xB070FF), Hex(0x5A2AA8));
            auto crown = [](V p) {
                // The band spans x 34 to 126, like the foot of the points, and starts at y 108,
                // above their base at 112, so the two parts join.
                return Union(Polygon(p, {{34, 112},
                                         {30, 52},
                                         {58, 82},
                                         {80, 42},
                                         {102, 82},
                                         {130, 52},
                                         {126, 112}}),
                             Box(p, {kC, 116}, {46, 8}, 3));
            };
            cv.Fill(crown, [](V p) { return Mix(Hex(0xFFE27A), Hex(0xE09B12), p.y / kSize); });
            // Each bead is centred 2 pixels above one of the three tips, so the beads must move
            // with them.
            for (V at : {V{30, 50}, V{80, 40}, V{130, 50}}) Dot(cv, at, 7, Hex(0xFFF6C8));
            Dot(cv, {kC, 96}, 8, Hex(0xFF4D6D));
            for (float s : {-1.f, 1.f}) Dot(cv, {kC + s * 28, 100}, 6, Hex(0x38D9FF));
        },
        // 13: a heart.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0xFFB3CF), Hex(0xF2557F));
            auto heart = [](V p) {
                float lobes = Union(art::Circle(p, {62, 70}, 24), art::Circle(p, {98, 70}, 24));
                // At y 80 the lobes reach x of about 40 and 120, just where the triangle's upper
                // corners are, so the outline runs on without a step.
                return Union(lobes, Polygon(p, {{40, 80}, {120, 80}, {80, 124}}));
            };
            cv.Fill(heart, [](V p) { return Mix(Hex(0xFF6B8B), Hex(0xD61F4F), p.y / kSize); });
            cv.Fill([](V p) { return Ellipse(p, {58, 64}, {8, 5}); }, Color{1, 1, 1, 0.7f}, 2);
        },
        // 14: a bolt.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x3A3F58), Hex(0x171A2B));
            // The glow is painted first, so it shows around the bolt and not over it.
            cv.Fill(
                [](V p) {
                    return art::Circle(p, {kC, kC}, 54);
                },
                Color{1, 0.85f, 0.2f, 0.25f}, 24);
            cv.Fill(
                [](V p) {
                    return Polygon(p,
                                   {{92, 26}, {50, 90}, {78, 90}, {66, 134}, {112, 66}, {84, 66}});
                },
                [](V p) { return Mix(Hex(0xFFF3A0), Hex(0xFFC107), p.y / kSize); });
        },
        // 15: a ringed planet.
        [](ArtCanvas& cv) {
            Backdrop(cv, Hex(0x2B2F77), Hex(0x10123A));
            auto ring = [](V p) {
                // Turning the point and measuring against a level ellipse draws the ring tilted.
                // The band reaches 5 to each side of the outline.
                V q = Turn(p, kCentre, 18);
                return std::fabs(Ellipse(q, kCentre, {66, 17})) - 5;
            };
            // Splits the ring along its own long axis, in the same turned frame; with another
            // angle here the halves would not meet.
            auto front = [](V p) { return Turn(p, kCentre, 18).y > kC; };
            // The ring goes on in two halves with the planet between them, so it passes behind and
            // then in front. The value 1000 puts the unwanted half outside the shape.
            cv.Fill(OnBadge([&](V p) { return front(p) ? 1e3f : ring(p); }), Hex(0xFFE0A3));
            cv.Fill([](V p) { return art::Circle(p, kCentre, 40); },
                    [](V p) { return Mix(Hex(0x7CF0C5), Hex(0x1E9E8A), p.y / kSize); });
            cv.Fill(OnBadge([&](V p) { return front(p) ? ring(p) : 1e3f; }), Hex(0xFFE0A3));
        },
    };
    return painters;
}

}  // namespace

namespace ProfileIcons {

// Entry n is the offer for icon n: number 3 costs 5 gems. Advertisement and default entries carry
// a cost of 0, since neither takes coins or gems.
const std::vector<Offer>& Offers() {
    using C = CostType;
    static const std::vector<Offer> offers = {
        {C::Default, 0}, {C::Coin, 200},  {C::Coin, 300},  {C::Gem, 5},
        {C::Coin, 500},  {C::Ads, 0},     {C::Coin, 800},  {C::Gem, 10},
        {C::Coin, 1000}, {C::Coin, 1500}, {C::Gem, 15},    {C::Ads, 0},
        {C::Coin, 2000}, {C::Gem, 25},    {C::Coin, 3000}, {C::Gem, 40},
    };
    // Stops the build when the icon count changes. The length of the vector itself is not checked
    // here, so it has to be kept at one entry per icon by hand.
    static_assert(GameData::kIconCount == 16);
    return offers;
}

std::string Name(int number) {
    static const char* const names[] = {
        "Sunny", "Cat",     "Bear", "Frog", "Panda", "Robot", "Ghost", "Alien",
        "Fox",   "Penguin", "Owl",  "Star", "Crown", "Heart", "Bolt",  "Planet",
    };
    // The array takes its size from the list, so a name too many or too few fails the build.
    static_assert(std::size(names) == GameData::kIconCount);
    // The empty string tells the caller there is no such icon; PopupBuy::SetIcon then words its
    // title without a name.
    if (number < 0 || number >= static_cast<int>(std::size(names))) return "";
    return names[number];
}

const Sprite* Picture(int number) {
    const auto& painters = Painters();
    // Unlike Name, an unknown number falls back to icon 0. This comes before the key is built, so
    // -1 and 16 both ask for "profile_icon0" and cannot index past the painters.
    if (number < 0 || number >= static_cast<int>(painters.size())) number = 0;
    return GameArt::Drawn("profile_icon" + std::to_string(number), [number] {
        ArtCanvas cv(kSize, kSize);
        Painters()[static_cast<size_t>(number)](cv);
        return cv.ToImage();
    });
}

}  // namespace ProfileIcons
