/*
 * Draws the ball skins from code and keeps them in one fixed table. Each row points to a paint
 * function, which lays fills on a canvas from back to front: first the body, then the pattern or
 * face, and in nearly every case ShadeBall last, so light and gloss lie over everything. Shapes
 * are signed distance functions, negative inside and in pixels, and patterns are cut to the ball
 * with OnBall. Picture looks up the row through Get, runs its paint function on a new canvas and
 * returns the image. Many patterns use coordinates written for a 64 pixel canvas, so kBallSize
 * cannot change alone.
 */
#include "BallSkinTable.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "ArtCanvas.h"
#include "ArtShapes.h"

using namespace engine;
using namespace engine::art;

namespace {

const Color kWhite{1, 1, 1, 1};
const Color kNone{0, 0, 0, 0};

// The 64 pixel canvas puts the centre at 32 and the radius at 30, leaving a 2 pixel margin around
// the ball.
constexpr float kBallC = BallSkinTable::kBallSize * 0.5f;
constexpr float kBallR = kBallC - 2.f;
const V kBallCenter{kBallC, kBallC};

// Distance to the ball's edge: -30 at the centre, 0 on the rim, positive outside.
float BallShape(V p) {
    return art::Circle(p, kBallCenter, kBallR);
}
// A shape clipped to the ball, so patterns never spill past its edge.
template <class Sdf>
auto OnBall(Sdf sdf) {
    // The shape is captured by value, so the returned function stays valid after OnBall has
    // returned.
    return [sdf](V p) { return Intersect(sdf(p), BallShape(p)); };
}

// Light from the top left: a soft shade towards the bottom right, a gloss spot and a faint rim
// so that the ball reads as round on any background.
void ShadeBall(ArtCanvas& cv, float shade = 0.26f, float gloss = 0.6f, V spotAt = {-10, -11},
               float spotSize = 1.f) {
    // The light sits at (25, 24). Shade starts about 15 pixels from it (0.35 of 43.5) and is
    // nearly full at the far rim, about 40.6 pixels away.
    V light = kBallCenter + V{-7, -8};
    cv.Fill(BallShape, [=](V p) {
        float t = Length(p - light) / (kBallR * 1.45f);
        return Color{0.05f, 0.02f, 0.12f, shade * Smoothstep(0.35f, 1.f, t)};
    });
    V spot = kBallCenter + spotAt;
    cv.Fill(
        [=](V p) {
            return Ellipse(Turn(p, spot, 40), spot, V{8.5f, 5.5f} * spotSize);
        },
        Color{1, 1, 1, gloss}, 3.f);
    cv.Fill([](V p) { return std::fabs(BallShape(p) + 0.6f) - 0.6f; },
            Color{0.05f, 0.02f, 0.12f, 0.18f});
}

// Fills the ball from a lighter top to a deeper bottom; y grows downwards, and the 64 is the
// canvas height.
void FlatBall(ArtCanvas& cv, Color c) {
    cv.Fill(BallShape, [=](V p) { return Mix(Lighten(c, 0.12f), Deepen(c, 0.1f), p.y / 64.f); });
}

// Draws one eye. A white with alpha 0 means no eyeball, and the pupil then takes the whole radius;
// otherwise it takes 55 percent, so radius 6 gives a pupil of 3.3. The highlight is placed from
// the pupil, so it moves along with the look offset.
void Eye(ArtCanvas& cv, V at, float r, Color white, Color pupil, V look = {0, 0}) {
    if (white.a > 0) cv.Fill([=](V p) { return art::Circle(p, at, r); }, white);
    V pc = at + look;
    cv.Fill([=](V p) { return art::Circle(p, pc, r * (white.a > 0 ? 0.55f : 1.f)); }, pupil);
    cv.Fill(
        [=](V p) {
            return art::Circle(p, pc + V{-r * 0.25f, -r * 0.3f}, r * 0.2f);
        },
        Color{1, 1, 1, 0.9f});
}

// Strokes an arc with the given full width. Angles are in degrees and y points down, so 25 to 155
// passes under the centre and smiles, while 200 to 340 passes over it.
void Smile(ArtCanvas& cv, V center, float r, float a0, float a1, float width, Color c) {
    cv.Fill([=](V p) { return Arc(p, center, r, a0, a1) - width * 0.5f; }, c);
}

// Taking 1 off the distance grows the star by a pixel and softens its points.
void StarOn(ArtCanvas& cv, V c, float outer, float inner, Color col, float degrees = 0) {
    cv.Fill(OnBall([=](V p) { return Star(p, c, outer, inner, 5, degrees) - 1.f; }), col);
}

// One solid colour.
template <uint32_t Rgb>
void PaintSolid(ArtCanvas& cv) {
    // The colour is a template argument, so each solid skin is a plain function that fits the
    // table's paint pointer without carrying data.
    FlatBall(cv, Hex(Rgb));
    ShadeBall(cv);
}

// Clean white.
void PaintClassic(ArtCanvas& cv) {
    FlatBall(cv, Hex(0xF7F8FC));
    ShadeBall(cv, 0.3f);
}

// Diagonal two-tone.
void PaintOcean(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0x2F80ED));
    // Distance to the diagonal through the centre; 0.7071 (1 over the square root of 2) turns x +
    // y into pixels. It is negative towards the top left, so that half gets the lighter blue.
    cv.Fill(OnBall([](V p) { return (p.x + p.y - 64.f) * 0.7071f; }), Hex(0x56CCF2));
    ShadeBall(cv);
}

// Left and right halves.
void PaintSunrise(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0xFFB020));
    // Negative left of the centre line, so the red covers the left half and the first fill stays
    // on the right.
    cv.Fill(OnBall([](V p) { return p.x - kBallC; }), Hex(0xFF5E3A));
    ShadeBall(cv);
}

// Swirl of two halves.
void PaintYinYang(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0xF4F1FF));
    float h = kBallR * 0.5f;
    cv.Fill(OnBall([h](V p) {
                float half = p.x - kBallC;
                // The dark part is the left half without the upper circle, plus the lower circle.
                // With h = 15 the circles sit at y 17 and 47, so they meet at the centre (32) and
                // reach the rim at 2 and 62, which makes the S curve. The union must come last, or
                // the lower circle would lose its right half.
                float d = Subtract(Intersect(half, BallShape(p)),
                                   art::Circle(p, kBallCenter + V{0, -h}, h));
                return Union(d, art::Circle(p, kBallCenter + V{0, h}, h));
            }),
            Hex(0x6C3CE0));
    // Each dot takes the colour of the other half, so both must follow the two-tone fill.
    cv.Fill([h](V p) { return art::Circle(p, kBallCenter + V{0, -h}, 4.5f); }, Hex(0x6C3CE0));
    cv.Fill([h](V p) { return art::Circle(p, kBallCenter + V{0, h}, 4.5f); }, Hex(0xF4F1FF));
    ShadeBall(cv);
}

// White with a wide band.
void PaintRacer(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0xFAFAFA));
    // A band 22 pixels high, from y 21 to 43.
    cv.Fill(OnBall([](V p) { return std::fabs(p.y - kBallC) - 11.f; }), Hex(0xE63946));
    ShadeBall(cv);
}

// Candy stripes.
void PaintCandy(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0xFFF4F8));
    cv.Fill(OnBall([](V p) {
                float u = (p.x - p.y) * 0.7071f;
                // fmod keeps the sign of its input and u goes below 0 on the lower left, so 640 is
                // added to keep m in 0 to 14. Each 14 pixel period holds a stripe 7.2 wide. At the
                // centre u is 0, m is 10 and the result is -0.6, just inside a stripe.
                float m = std::fmod(u + 640.f, 14.f);
                return std::fabs(m - 7.f) - 3.6f;
            }),
            Hex(0xFF4F8B));
    ShadeBall(cv);
}

// Fine horizontal stripes.
void PaintPinstripe(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0x1F3B73));
    cv.Fill(OnBall([](V p) {
                // Stripes 4.4 pixels high repeat every 10. The shift of 3 centres one on the ball:
                // y 32 gives m = 5.
                float m = std::fmod(p.y + 3.f, 10.f);
                return std::fabs(m - 5.f) - 2.2f;
            }),
            Hex(0x4FC3F7));
    ShadeBall(cv);
}

// Target rings.
void PaintTarget(ArtCanvas& cv) {
    cv.Fill(BallShape, Hex(0xF2F2F2));
    // Each ring reaches 4.5 pixels to both sides of its radius: 19.5 to 28.5 and 8.5 to 17.5, with
    // the pale base showing between them.
    for (float r : {24.f, 13.f})
        cv.Fill([r](V p) { return std::fabs(art::Circle(p, kBallCenter, r)) - 4.5f; },
                Hex(0xE53950));
    cv.Fill([](V p) { return art::Circle(p, kBallCenter, 3.5f); }, Hex(0xE53950));
    ShadeBall(cv);
}

// Ringed planet.
void PaintSaturn(ArtCanvas& cv) {
    auto ring = [](V p) {
        // The sample point is turned rather than the ellipse, so the ring, its front test and the
        // planet's band must all use the same 20 degrees to line up.
        V q = Turn(p, kBallCenter, 20);
        return std::fabs(Ellipse(q, kBallCenter, {29.f, 8.f})) - 2.6f;
    };
    auto body = [](V p) { return art::Circle(p, kBallCenter, 19.f); };
    auto front = [](V p) { return Turn(p, kBallCenter, 20).y > kBallC; };
    // The back of the ring, the planet, then the front of the ring over it.
    cv.Fill([&](V p) { return front(p) ? 1e3f : ring(p); }, Hex(0xFFE0A3));
    // The planet has radius 19, not 30, so it is shaded by hand below; ShadeBall works on the full
    // ball and would tint the empty space around the planet.
    cv.Fill(body, [](V p) { return Mix(Hex(0xFFB347), Hex(0xE8663A), p.y / 64.f); });
    cv.Fill(
        [&](V p) { return Intersect(body(p), std::fabs(Turn(p, kBallCenter, 20).y - 27.f) - 2.f); },
        Color{1, 1, 1, 0.25f});
    cv.Fill(
        [&](V p) {
            // Multiplying by -1 turns the circle inside out. What remains is the part of the
            // planet outside a copy moved up and left, a crescent of shade at the lower right.
            return Intersect(body(p) + 0.5f, art::Circle(p, kBallCenter + V{-6, -6}, 19.f) * -1.f);
        },
        Color{0.1f, 0, 0.1f, 0.18f});
    // The 1e3 stands for far outside, so each ring pass paints only its own half.
    cv.Fill([&](V p) { return front(p) ? ring(p) : 1e3f; }, Hex(0xFFE0A3));
}

// Ringed teal.
void PaintLagoon(ArtCanvas& cv) {
    FlatBall(cv, Hex(0x14B8A6));
    cv.Fill([](V p) { return std::fabs(art::Circle(p, kBallCenter, 17.f)) - 3.f; }, Hex(0xE6FFFA));
    cv.Fill([](V p) { return art::Circle(p, kBallCenter, 8.f); }, Hex(0x0F766E));
    ShadeBall(cv);
}

// A gold star on navy.
void PaintNightstar(ArtCanvas& cv) {
    FlatBall(cv, Hex(0x243B7A));
    StarOn(cv, kBallCenter + V{0, 1}, 19.f, 8.f, Hex(0xFFD23F));
    ShadeBall(cv);
}

// A white star on red.
void PaintRockstar(ArtCanvas& cv) {
    FlatBall(cv, Hex(0xEF3E55));
    StarOn(cv, kBallCenter + V{0, 1}, 19.f, 8.f, kWhite);
    ShadeBall(cv);
}

// Little stars on violet.
void PaintStarry(ArtCanvas& cv) {
    FlatBall(cv, Hex(0x7C3AED));
    const V at[] = {{22, 24}, {42, 22}, {33, 40}, {18, 42}, {47, 40}};
    const float size[] = {7, 5, 8, 4, 5};
    // Positions and sizes are paired by index, and each star is turned 17 degrees further than the
    // one before, from 0 to 68.
    for (int i = 0; i < 5; ++i)
        StarOn(cv, at[i], size[i], size[i] * 0.42f, Hex(0xFDE68A), i * 17.f);
    ShadeBall(cv);
}

// A smiling face.
void PaintSunny(ArtCanvas& cv) {
    FlatBall(cv, Hex(0xFFD43B));
    Color ink = Hex(0x4A2B0F);
    Eye(cv, {23, 26}, 4.2f, {0, 0, 0, 0}, ink);
    Eye(cv, {41, 26}, 4.2f, {0, 0, 0, 0}, ink);
    Smile(cv, {32, 32}, 13.f, 25, 155, 4.f, ink);
    cv.Fill([](V p) { return Ellipse(p, {15, 37}, {4.5f, 3}); }, Color{1, 0.42f, 0.42f, 0.5f}, 2.f);
    cv.Fill([](V p) { return Ellipse(p, {49, 37}, {4.5f, 3}); }, Color{1, 0.42f, 0.42f, 0.5f}, 2.f);
    // The gloss is smaller and moved to (19, 15), above the left eye; the default spot at (22, 21)
    // would overlap it.
    ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
}

// A winking face.
void PaintWinky(ArtCanvas& cv) {
    FlatBall(cv, Hex(0xFF9A3C));
    Color ink = Hex(0x4A1F0A);
    Eye(cv, {23, 27}, 4.2f, {0, 0, 0, 0}, ink);
    Smile(cv, {41, 30}, 5.f, 200, 340, 3.5f, ink);
    Smile(cv, {32, 34}, 11.f, 20, 160, 4.f, ink);
    cv.Fill(
        [](V p) {
            // Keeps only the part of the circle below y 44, so the tongue hangs from the mouth,
            // whose lowest point is near y 45.
            return Intersect(art::Circle(p, {36, 46}, 5.f), 44.f - p.y);
        },
        Hex(0xFF5A6E));
    ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
}

// A surprised face.
void PaintWow(ArtCanvas& cv) {
    FlatBall(cv, Hex(0x4DD0E1));
    Color ink = Hex(0x0D3B45);
    Eye(cv, {22, 25}, 6.f, kWhite, ink, {0.5f, 0.5f});
    Eye(cv, {42, 25}, 6.f, kWhite, ink, {-0.5f, 0.5f});
    cv.Fill([](V p) { return Ellipse(p, {32, 43}, {5, 6.5f}); }, ink);
    ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
}

// A face in sunglasses.
void PaintShades(ArtCanvas& cv) {
    FlatBall(cv, Hex(0x45D483));
    Color ink = Hex(0x13202B);
    cv.Fill(
        [](V p) {
            // The lenses span x 13 to 31 and 33 to 51; the thin bar closes the 2 pixel gap between
            // them.
            return Union(Union(Box(p, {22, 27}, {9, 6}, 4), Box(p, {42, 27}, {9, 6}, 4)),
                         Box(p, {32, 24}, {16, 1.5f}));
        },
        ink);
    cv.Fill(
        [](V p) {
            return Box(Turn(p, {19, 26}, -30), {19, 26}, {3, 1.2f}, 1);
        },
        Color{1, 1, 1, 0.55f});
    cv.Fill(
        [](V p) {
            return Box(Turn(p, {39, 26}, -30), {39, 26}, {3, 1.2f}, 1);
        },
        Color{1, 1, 1, 0.55f});
    // The arc from 40 to 120 degrees is not centred on 90, the lowest point, which gives a
    // lopsided grin.
    Smile(cv, {34, 33}, 10.f, 40, 120, 3.5f, ink);
    ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
}

// An eyeball.
void PaintEyeball(ArtCanvas& cv) {
    FlatBall(cv, Hex(0xFBFBFD));
    cv.Fill(OnBall([](V p) {
                float d = 1e3f;
                // Five veins start near the rim at 160 to 196 degrees and run inwards from radius
                // 29 to 20. The inner end is turned 0.15 radians further so that they slant, and
                // the minimum joins them into one shape.
                for (int i = 0; i < 5; ++i) {
                    float a = (160.f + i * 9.f) * kDeg2Rad;
                    V a0{kBallC + 29.f * std::cos(a), kBallC + 29.f * std::sin(a)};
                    V a1{kBallC + 20.f * std::cos(a + 0.15f), kBallC + 20.f * std::sin(a + 0.15f)};
                    d = std::min(d, Segment(p, a0, a1) - 0.6f);
                }
                return d;
            }),
            Color{0.93f, 0.35f, 0.4f, 0.55f});
    V iris{35, 30};
    cv.Fill([=](V p) { return art::Circle(p, iris, 13.f); },
            [=](V p) { return Mix(Hex(0x56CCF2), Hex(0x1E6FD9), Length(p - iris) / 13.f); });
    cv.Fill([=](V p) { return art::Circle(p, iris, 6.f); }, Hex(0x0B1320));
    cv.Fill([=](V p) { return art::Circle(p, iris + V{-4, -4}, 2.6f); }, Color{1, 1, 1, 0.95f});
    ShadeBall(cv, 0.3f, 0.35f);
}

// Sunset gradient.
void PaintSunset(ArtCanvas& cv) {
    const Color stops[] = {Hex(0xFFE259), Hex(0xFF8A5B), Hex(0xFF4F9A), Hex(0x7B3FE4)};
    // Row 4 takes the first stop and row 60 the last.
    cv.Fill(BallShape, [&](V p) { return AlongStops(stops, 4, (p.y - 4.f) / 56.f); });
    ShadeBall(cv, 0.18f);
}

// Galaxy.
void PaintGalaxy(ArtCanvas& cv) {
    cv.Fill(BallShape, [](V p) {
        float t = Length(p - V{26, 26}) / 40.f;
        return Mix(Hex(0x7E4DDB), Hex(0x0E1036), t);
    });
    cv.Fill(OnBall([](V p) {
                V q = Turn(p, kBallCenter, -25);
                return Ellipse(q, kBallCenter, {26, 7});
            }),
            Color{1, 0.55f, 0.9f, 0.35f}, 8.f);
    // Stars from a fixed little generator, so every build draws the same sky.
    uint32_t seed = 12345;
    // The unsigned seed wraps at 32 bits by definition. Its top 24 bits, which a float holds
    // exactly, are divided by 2 to the 24th, so the result is at least 0 and below 1.
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.f;
    };
    for (int i = 0; i < 16; ++i) {
        // Each star uses four draws in a fixed order: x, y, radius, brightness. Braces evaluate
        // left to right, so x comes before y; an added or moved draw changes the whole sky. Some
        // positions fall outside the ball, and OnBall cuts them off.
        V at{8 + next() * 48, 8 + next() * 48};
        float r = 0.6f + next() * 1.1f;
        cv.Fill(OnBall([=](V p) { return art::Circle(p, at, r); }),
                Color{1, 1, 1, 0.6f + 0.4f * next()});
    }
    ShadeBall(cv, 0.2f, 0.45f);
}

using C = CostType;

// Prices climb from a few hundred coins to a few dozen gems; the faces and the sky pieces are the
// prizes. The night-sky and sunset balls shine, and the fast-looking ones leave a streak.
const BallSkinTable::Skin kSkins[] = {
    // name, paid with, price, picture, glow, streak
    {"Classic", C::Default, 0, PaintClassic, kNone, kNone},
    {"Cherry", C::Coin, 300, PaintSolid<0xFF4D5Eu>, kNone, kNone},
    {"Tangerine", C::Coin, 300, PaintSolid<0xFF9F1Cu>, kNone, kNone},
    {"Lemon", C::Coin, 500, PaintSolid<0xFFD93Bu>, kNone, kNone},
    {"Mint", C::Ads, 0, PaintSolid<0x3DDC84u>, kNone, kNone},
    {"Sky", C::Coin, 500, PaintSolid<0x3AB8FFu>, kNone, kNone},
    {"Grape", C::Coin, 800, PaintSolid<0x9B5CFFu>, kNone, kNone},
    {"Bubblegum", C::Ads, 0, PaintSolid<0xFF6FB5u>, kNone, kNone},
    {"Ocean", C::Coin, 1000, PaintOcean, kNone, kNone},
    {"Sunrise", C::Coin, 1200, PaintSunrise, kNone, kNone},
    {"Yin Yang", C::Gem, 10, PaintYinYang, kNone, kNone},
    {"Racer", C::Coin, 1500, PaintRacer, kNone, {1, 0.3f, 0.35f, 0.55f}},
    {"Candy", C::Ads, 0, PaintCandy, kNone, kNone},
    {"Pinstripe", C::Coin, 2000, PaintPinstripe, kNone, {0.3f, 0.8f, 1, 0.55f}},
    {"Target", C::Coin, 2500, PaintTarget, kNone, kNone},
    {"Saturn", C::Gem, 25, PaintSaturn, kNone, {1, 0.75f, 0.45f, 0.5f}},
    {"Lagoon", C::Coin, 3000, PaintLagoon, {0.2f, 0.95f, 0.85f, 0.55f}, kNone},
    {"Nightstar", C::Gem, 15, PaintNightstar, {1, 0.85f, 0.3f, 0.6f}, kNone},
    {"Rockstar", C::Coin, 4000, PaintRockstar, kNone, kNone},
    {"Starry", C::Gem, 20, PaintStarry, {0.75f, 0.5f, 1, 0.6f}, kNone},
    {"Sunny", C::Ads, 0, PaintSunny, kNone, kNone},
    {"Winky", C::Coin, 5000, PaintWinky, kNone, kNone},
    {"Wow", C::Gem, 30, PaintWow, kNone, kNone},
    {"Shades", C::Gem, 40, PaintShades, kNone, kNone},
    {"Eyeball", C::Ads, 0, PaintEyeball, kNone, kNone},
    {"Sunset", C::Gem, 50, PaintSunset, {1, 0.45f, 0.7f, 0.55f}, {1, 0.55f, 0.45f, 0.5f}},
    {"Galaxy", C::Gem, 60, PaintGalaxy, {0.6f, 0.45f, 1, 0.7f}, {0.7f, 0.55f, 1, 0.55f}},
};

// The stored record keeps a skin's number (SelectBallNum) and one owned flag a skin.
static_assert(std::extent_v<decltype(kSkins)> == BallSkinTable::kCount,
              "every stored skin number needs its row, and every row a stored number");

}  // namespace

// The static_assert above ties kCount to the row count, so this check is enough to stay inside the
// table. The reference stays valid for the whole run.
const BallSkinTable::Skin& BallSkinTable::Get(int skin) {
    return kSkins[skin >= 0 && skin < kCount ? skin : 0];
}

// The number goes through Get, so an unknown skin yields the Classic picture.
Image BallSkinTable::Picture(int skin) {
    ArtCanvas cv(kBallSize, kBallSize);
    Get(skin).paint(cv);
    return cv.ToImage();
}
