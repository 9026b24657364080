#include "ArtGenerator.h"

#include <array>
#include <functional>

#include "ArtCanvas.h"
#include "Log.h"
#include "StrokeFont.h"

namespace engine {

using namespace art;

namespace {

const Color kWhite{1, 1, 1, 1};

// The brick colours from the weakest tier to the strongest: cool and calm to hot and rare.
const std::array<Color, 7> kTierStops = {Hex(0x22C7B8), Hex(0x4CD471), Hex(0xFFC83A), Hex(0xFF8D3A),
                                         Hex(0xF5455C), Hex(0xE040A0), Hex(0x8C52FF)};

Color AlongStops(const Color* stops, int count, float t) {
    t = Clamp01(t) * (count - 1);
    int i = std::min(static_cast<int>(t), count - 2);
    return Mix(stops[i], stops[i + 1], t - i);
}

struct Hsv {
    float h, s, v;  // hue in degrees
};
Hsv ToHsv(Color c) {
    float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
    float h = 0;
    if (d > 0) {
        if (mx == c.r)
            h = 60.f * std::fmod((c.g - c.b) / d + 6.f, 6.f);
        else if (mx == c.g)
            h = 60.f * ((c.b - c.r) / d + 2.f);
        else
            h = 60.f * ((c.r - c.g) / d + 4.f);
    }
    return {h, mx > 0 ? d / mx : 0.f, mx};
}
Color FromHsv(Hsv c, float alpha) {
    float h = std::fmod(c.h + 360.f, 360.f) / 60.f;
    float k = c.v * c.s, x = k * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = c.v - k;
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0:
            r = k, g = x;
            break;
        case 1:
            r = x, g = k;
            break;
        case 2:
            g = k, b = x;
            break;
        case 3:
            g = x, b = k;
            break;
        case 4:
            r = x, b = k;
            break;
        default:
            r = k, b = x;
            break;
    }
    return {r + m, g + m, b + m, alpha};
}

// Like AlongStops, but through hue, so that neighbouring stops blend through clean colours
// (green to yellow passes lime, not olive).
Color AlongHues(const Color* stops, int count, float t) {
    t = Clamp01(t) * (count - 1);
    int i = std::min(static_cast<int>(t), count - 2);
    float f = t - i;
    Hsv a = ToHsv(stops[i]), b = ToHsv(stops[i + 1]);
    float dh = std::fmod(b.h - a.h + 540.f, 360.f) - 180.f;
    return FromHsv({a.h + dh * f, Lerp(a.s, b.s, f), Lerp(a.v, b.v, f)},
                   Lerp(stops[i].a, stops[i + 1].a, f));
}

// A vertical gradient paint between two colours over [y0, y1].
auto Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](V p) { return Mix(top, bottom, (p.y - y0) / (y1 - y0)); };
}

// A costly shape sampled once at every pixel centre and read back by later fills, whole-pixel
// offsets included (drop shadows). Exact within kExact pixels of the edge; farther away it keeps
// only a bound on the distance, which is all coverage and soft edges ever look at. Needs a true
// distance (changing by at most one pixel per pixel moved). Outside the canvas it reads as far
// outside the shape.
class SampledShape {
public:
    static constexpr float kExact = 8.f;

    template <class Sdf>
    SampledShape(int width, int height, Sdf&& sdf)
        : w(width), h(height), d(static_cast<size_t>(w) * h) {
        constexpr int kBlock = 8;
        const float reach = std::sqrt(2.f) * (kBlock - 1) * 0.5f;  // centre to farthest pixel
        for (int by = 0; by < h; by += kBlock)
            for (int bx = 0; bx < w; bx += kBlock) {
                int ex = std::min(bx + kBlock, w), ey = std::min(by + kBlock, h);
                float centre = sdf(V{(bx + ex) * 0.5f, (by + ey) * 0.5f});
                bool far =
                    std::fabs(centre) > reach + kExact && ex - bx == kBlock && ey - by == kBlock;
                float bound = centre > 0 ? centre - reach : centre + reach;
                for (int y = by; y < ey; ++y)
                    for (int x = bx; x < ex; ++x)
                        d[static_cast<size_t>(y) * w + x] =
                            far ? bound : sdf(V{x + 0.5f, y + 0.5f});
            }
    }
    float operator()(V p) const {
        int x = static_cast<int>(std::floor(p.x)), y = static_cast<int>(std::floor(p.y));
        if (x < 0 || y < 0 || x >= w || y >= h) return 1e3f;
        return d[static_cast<size_t>(y) * w + x];
    }

private:
    int w, h;
    std::vector<float> d;
};

// ---------------------------------------------------------------------------------------------
// Balls

constexpr float kBallC = ArtGenerator::kBallSize * 0.5f;
constexpr float kBallR = kBallC - 2.f;
const V kBallCenter{kBallC, kBallC};

float BallShape(V p) {
    return art::Circle(p, kBallCenter, kBallR);
}
// A shape clipped to the ball, so patterns never spill past its edge.
template <class Sdf>
auto OnBall(Sdf sdf) {
    return [sdf](V p) { return Intersect(sdf(p), BallShape(p)); };
}

// Light from the top left: a soft shade towards the bottom right, a gloss spot and a faint rim
// so that the ball reads as round on any background.
void ShadeBall(ArtCanvas& cv, float shade = 0.26f, float gloss = 0.6f, V spotAt = {-10, -11},
               float spotSize = 1.f) {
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

void FlatBall(ArtCanvas& cv, Color c) {
    cv.Fill(BallShape, [=](V p) { return Mix(Lighten(c, 0.12f), Deepen(c, 0.1f), p.y / 64.f); });
}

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

void Smile(ArtCanvas& cv, V center, float r, float a0, float a1, float width, Color c) {
    cv.Fill([=](V p) { return Arc(p, center, r, a0, a1) - width * 0.5f; }, c);
}

void StarOn(ArtCanvas& cv, V c, float outer, float inner, Color col, float degrees = 0) {
    cv.Fill(OnBall([=](V p) { return Star(p, c, outer, inner, 5, degrees) - 1.f; }), col);
}

using BallPainter = std::function<void(ArtCanvas&)>;

const std::vector<BallPainter>& BallPainters() {
    static const std::vector<BallPainter> painters = [] {
        std::vector<BallPainter> b;
        // 0: clean white.
        b.push_back([](ArtCanvas& cv) {
            FlatBall(cv, Hex(0xF7F8FC));
            ShadeBall(cv, 0.3f);
        });
        // 1-7: solid colours.
        for (uint32_t rgb :
             {0xFF4D5Eu, 0xFF9F1Cu, 0xFFD93Bu, 0x3DDC84u, 0x3AB8FFu, 0x9B5CFFu, 0xFF6FB5u})
            b.push_back([rgb](ArtCanvas& cv) {
                FlatBall(cv, Hex(rgb));
                ShadeBall(cv);
            });
        // 8: diagonal two-tone.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0x2F80ED));
            cv.Fill(OnBall([](V p) { return (p.x + p.y - 64.f) * 0.7071f; }), Hex(0x56CCF2));
            ShadeBall(cv);
        });
        // 9: left and right halves.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0xFFB020));
            cv.Fill(OnBall([](V p) { return p.x - kBallC; }), Hex(0xFF5E3A));
            ShadeBall(cv);
        });
        // 10: swirl of two halves.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0xF4F1FF));
            float h = kBallR * 0.5f;
            cv.Fill(OnBall([h](V p) {
                        float half = p.x - kBallC;
                        float d = Subtract(Intersect(half, BallShape(p)),
                                           art::Circle(p, kBallCenter + V{0, -h}, h));
                        return Union(d, art::Circle(p, kBallCenter + V{0, h}, h));
                    }),
                    Hex(0x6C3CE0));
            cv.Fill(
                [h](V p) {
                    return art::Circle(p, kBallCenter + V{0, -h}, 4.5f);
                },
                Hex(0x6C3CE0));
            cv.Fill(
                [h](V p) {
                    return art::Circle(p, kBallCenter + V{0, h}, 4.5f);
                },
                Hex(0xF4F1FF));
            ShadeBall(cv);
        });
        // 11: white with a wide band.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0xFAFAFA));
            cv.Fill(OnBall([](V p) { return std::fabs(p.y - kBallC) - 11.f; }), Hex(0xE63946));
            ShadeBall(cv);
        });
        // 12: candy stripes.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0xFFF4F8));
            cv.Fill(OnBall([](V p) {
                        float u = (p.x - p.y) * 0.7071f;
                        float m = std::fmod(u + 640.f, 14.f);
                        return std::fabs(m - 7.f) - 3.6f;
                    }),
                    Hex(0xFF4F8B));
            ShadeBall(cv);
        });
        // 13: fine horizontal stripes.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0x1F3B73));
            cv.Fill(OnBall([](V p) {
                        float m = std::fmod(p.y + 3.f, 10.f);
                        return std::fabs(m - 5.f) - 2.2f;
                    }),
                    Hex(0x4FC3F7));
            ShadeBall(cv);
        });
        // 14: target rings.
        b.push_back([](ArtCanvas& cv) {
            cv.Fill(BallShape, Hex(0xF2F2F2));
            for (float r : {24.f, 13.f})
                cv.Fill([r](V p) { return std::fabs(art::Circle(p, kBallCenter, r)) - 4.5f; },
                        Hex(0xE53950));
            cv.Fill([](V p) { return art::Circle(p, kBallCenter, 3.5f); }, Hex(0xE53950));
            ShadeBall(cv);
        });
        // 15: ringed planet.
        b.push_back([](ArtCanvas& cv) {
            auto ring = [](V p) {
                V q = Turn(p, kBallCenter, 20);
                return std::fabs(Ellipse(q, kBallCenter, {29.f, 8.f})) - 2.6f;
            };
            auto body = [](V p) { return art::Circle(p, kBallCenter, 19.f); };
            auto front = [](V p) { return Turn(p, kBallCenter, 20).y > kBallC; };
            // The back of the ring, the planet, then the front of the ring over it.
            cv.Fill([&](V p) { return front(p) ? 1e3f : ring(p); }, Hex(0xFFE0A3));
            cv.Fill(body, [](V p) { return Mix(Hex(0xFFB347), Hex(0xE8663A), p.y / 64.f); });
            cv.Fill(
                [&](V p) {
                    return Intersect(body(p), std::fabs(Turn(p, kBallCenter, 20).y - 27.f) - 2.f);
                },
                Color{1, 1, 1, 0.25f});
            cv.Fill(
                [&](V p) {
                    return Intersect(body(p) + 0.5f,
                                     art::Circle(p, kBallCenter + V{-6, -6}, 19.f) * -1.f);
                },
                Color{0.1f, 0, 0.1f, 0.18f});
            cv.Fill([&](V p) { return front(p) ? ring(p) : 1e3f; }, Hex(0xFFE0A3));
        });
        // 16: ringed teal.
        b.push_back([](ArtCanvas& cv) {
            FlatBall(cv, Hex(0x14B8A6));
            cv.Fill([](V p) { return std::fabs(art::Circle(p, kBallCenter, 17.f)) - 3.f; },
                    Hex(0xE6FFFA));
            cv.Fill([](V p) { return art::Circle(p, kBallCenter, 8.f); }, Hex(0x0F766E));
            ShadeBall(cv);
        });
        // 17-19: stars.
        b.push_back([](ArtCanvas& cv) {
            FlatBall(cv, Hex(0x243B7A));
            StarOn(cv, kBallCenter + V{0, 1}, 19.f, 8.f, Hex(0xFFD23F));
            ShadeBall(cv);
        });
        b.push_back([](ArtCanvas& cv) {
            FlatBall(cv, Hex(0xEF3E55));
            StarOn(cv, kBallCenter + V{0, 1}, 19.f, 8.f, kWhite);
            ShadeBall(cv);
        });
        b.push_back([](ArtCanvas& cv) {
            FlatBall(cv, Hex(0x7C3AED));
            const V at[] = {{22, 24}, {42, 22}, {33, 40}, {18, 42}, {47, 40}};
            const float size[] = {7, 5, 8, 4, 5};
            for (int i = 0; i < 5; ++i)
                StarOn(cv, at[i], size[i], size[i] * 0.42f, Hex(0xFDE68A), i * 17.f);
            ShadeBall(cv);
        });
        // 20-24: faces.
        b.push_back([](ArtCanvas& cv) {  // smile
            FlatBall(cv, Hex(0xFFD43B));
            Color ink = Hex(0x4A2B0F);
            Eye(cv, {23, 26}, 4.2f, {0, 0, 0, 0}, ink);
            Eye(cv, {41, 26}, 4.2f, {0, 0, 0, 0}, ink);
            Smile(cv, {32, 32}, 13.f, 25, 155, 4.f, ink);
            cv.Fill(
                [](V p) {
                    return Ellipse(p, {15, 37}, {4.5f, 3});
                },
                Color{1, 0.42f, 0.42f, 0.5f}, 2.f);
            cv.Fill(
                [](V p) {
                    return Ellipse(p, {49, 37}, {4.5f, 3});
                },
                Color{1, 0.42f, 0.42f, 0.5f}, 2.f);
            ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
        });
        b.push_back([](ArtCanvas& cv) {  // wink
            FlatBall(cv, Hex(0xFF9A3C));
            Color ink = Hex(0x4A1F0A);
            Eye(cv, {23, 27}, 4.2f, {0, 0, 0, 0}, ink);
            Smile(cv, {41, 30}, 5.f, 200, 340, 3.5f, ink);
            Smile(cv, {32, 34}, 11.f, 20, 160, 4.f, ink);
            cv.Fill(
                [](V p) {
                    return Intersect(art::Circle(p, {36, 46}, 5.f), 44.f - p.y);
                },
                Hex(0xFF5A6E));
            ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
        });
        b.push_back([](ArtCanvas& cv) {  // surprised
            FlatBall(cv, Hex(0x4DD0E1));
            Color ink = Hex(0x0D3B45);
            Eye(cv, {22, 25}, 6.f, kWhite, ink, {0.5f, 0.5f});
            Eye(cv, {42, 25}, 6.f, kWhite, ink, {-0.5f, 0.5f});
            cv.Fill([](V p) { return Ellipse(p, {32, 43}, {5, 6.5f}); }, ink);
            ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
        });
        b.push_back([](ArtCanvas& cv) {  // sunglasses
            FlatBall(cv, Hex(0x45D483));
            Color ink = Hex(0x13202B);
            cv.Fill(
                [](V p) {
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
            Smile(cv, {34, 33}, 10.f, 40, 120, 3.5f, ink);
            ShadeBall(cv, 0.26f, 0.5f, {-13, -17}, 0.6f);
        });
        b.push_back([](ArtCanvas& cv) {  // eyeball
            FlatBall(cv, Hex(0xFBFBFD));
            cv.Fill(OnBall([](V p) {
                        float d = 1e3f;
                        for (int i = 0; i < 5; ++i) {
                            float a = (160.f + i * 9.f) * kDeg2Rad;
                            V a0{kBallC + 29.f * std::cos(a), kBallC + 29.f * std::sin(a)};
                            V a1{kBallC + 20.f * std::cos(a + 0.15f),
                                 kBallC + 20.f * std::sin(a + 0.15f)};
                            d = std::min(d, Segment(p, a0, a1) - 0.6f);
                        }
                        return d;
                    }),
                    Color{0.93f, 0.35f, 0.4f, 0.55f});
            V iris{35, 30};
            cv.Fill(
                [=](V p) { return art::Circle(p, iris, 13.f); },
                [=](V p) { return Mix(Hex(0x56CCF2), Hex(0x1E6FD9), Length(p - iris) / 13.f); });
            cv.Fill([=](V p) { return art::Circle(p, iris, 6.f); }, Hex(0x0B1320));
            cv.Fill(
                [=](V p) {
                    return art::Circle(p, iris + V{-4, -4}, 2.6f);
                },
                Color{1, 1, 1, 0.95f});
            ShadeBall(cv, 0.3f, 0.35f);
        });
        // 25: sunset gradient.
        b.push_back([](ArtCanvas& cv) {
            const Color stops[] = {Hex(0xFFE259), Hex(0xFF8A5B), Hex(0xFF4F9A), Hex(0x7B3FE4)};
            cv.Fill(BallShape, [&](V p) { return AlongStops(stops, 4, (p.y - 4.f) / 56.f); });
            ShadeBall(cv, 0.18f);
        });
        // 26: galaxy.
        b.push_back([](ArtCanvas& cv) {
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
            auto next = [&seed]() {
                seed = seed * 1664525u + 1013904223u;
                return (seed >> 8) / 16777216.f;
            };
            for (int i = 0; i < 16; ++i) {
                V at{8 + next() * 48, 8 + next() * 48};
                float r = 0.6f + next() * 1.1f;
                cv.Fill(OnBall([=](V p) { return art::Circle(p, at, r); }),
                        Color{1, 1, 1, 0.6f + 0.4f * next()});
            }
            ShadeBall(cv, 0.2f, 0.45f);
        });
        return b;
    }();
    return painters;
}

// ---------------------------------------------------------------------------------------------
// Icons

constexpr float kI = ArtGenerator::kIconSize;
const V kIconCenter{kI * 0.5f, kI * 0.5f};

using IconPainter = std::function<void(ArtCanvas&)>;

float Capsule(V p, V a, V b, float width) {
    return Segment(p, a, b) - width * 0.5f;
}

float Speaker(V p, float dx) {
    float box = Box(p, {34 + dx, 64}, {12, 15}, 3);
    float cone = Polygon(p, {{38 + dx, 49}, {64 + dx, 28}, {64 + dx, 100}, {38 + dx, 79}}) - 3.f;
    return Union(box, cone);
}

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
    static const std::vector<std::pair<std::string, IconPainter>> icons = [] {
        std::vector<std::pair<std::string, IconPainter>> v;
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
            V q{std::fabs(p.x - 64.f) / scale, (108.f - p.y) / scale};
            float d;
            if (q.x + q.y > 1.f) {
                d = Length(q - V{0.25f, 0.75f}) - 0.35355f;
            } else {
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
                 cv.Fill(body,
                         [&](V p) { return local(p).x > 66 ? Hex(0xD6DCE8) : Hex(0xF7F9FC); });
                 cv.Fill([&](V p) { return Intersect(body(p), local(p).y - 40.f); }, Hex(0xF0435A));
                 cv.Fill(
                     [&](V p) {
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
                 cv.Fill(
                     [](V p) {
                         return art::Circle(p, kIconCenter + V{0, -2.5f}, 49);
                     },
                     Vertical(Hex(0xFFDD55), Hex(0xFFB020), 14, 110));
                 cv.Fill(
                     [](V p) {
                         return std::fabs(art::Circle(p, kIconCenter + V{0, -2.5f}, 38)) - 1.8f;
                     },
                     Color{0.85f, 0.5f, 0.02f, 0.55f});
                 const V star = kIconCenter + V{0, -1.5f};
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
                     Color c = AlongStops(kTierStops.data(), 7, tiers[i] / 6.f);
                     cv.Fill(
                         [at](V p) {
                             return Box(p, at + V{0, 2}, {12, 7.5f}, 4);
                         },
                         Color{0.1f, 0, 0.2f, 0.25f});
                     cv.Fill([at](V p) { return Box(p, at, {12, 7.5f}, 4); }, Lighten(c, 0.05f));
                 }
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

Color ArtGenerator::BrickTierColor(int tier, int tierCount) {
    tierCount = std::max(tierCount, 2);
    tier = std::clamp(tier, 0, tierCount - 1);
    const int stops = static_cast<int>(kTierStops.size());
    const float t = static_cast<float>(tier) / static_cast<float>(tierCount - 1);
    // Halfway between a blend through hues and a straight one: clean hues without the glare of
    // full brightness between stops.
    return Mix(AlongHues(kTierStops.data(), stops, t), AlongStops(kTierStops.data(), stops, t),
               0.5f);
}

Image ArtGenerator::BrickTier(int tier, int tierCount) {
    ArtCanvas cv(kBrickWidth, kBrickHeight);
    const Color base = BrickTierColor(tier, tierCount);
    const V c{kBrickWidth * 0.5f, kBrickHeight * 0.5f};
    const V half{c.x - 1.5f, c.y - 1.5f};
    const float radius = 15.f, lip = 6.f;
    auto whole = [=](V p) { return Box(p, c, half, radius); };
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
            return Color{1, 1, 1, 0.22f * Clamp01(1.f - (p.y - 8.f) / 20.f)};
        },
        3.f);
    cv.Fill([=](V p) { return Intersect(std::fabs(face(p) + 1.6f) - 1.f, p.y - 22.f); },
            [=](V p) {
                return Color{1, 1, 1, 0.45f * Clamp01(1.f - (p.y - 3.f) / 18.f)};
            });
    return cv.ToImage();
}

Image ArtGenerator::BrickShadow() {
    const int m = kBrickShadowMargin;
    ArtCanvas cv(kBrickWidth + 2 * m, kBrickHeight + 2 * m);
    const V c{cv.Width() * 0.5f, cv.Height() * 0.5f};
    cv.Fill(
        [=](V p) {
            return Box(p, c, {kBrickWidth * 0.5f - 3.f, kBrickHeight * 0.5f - 3.f}, 15);
        },
        Color{0.04f, 0.02f, 0.1f, 0.5f}, 2.f * m - 4.f);
    return cv.ToImage();
}

Image ArtGenerator::Ball(int skin) {
    const auto& painters = BallPainters();
    if (skin < 0 || skin >= static_cast<int>(painters.size())) skin = 0;
    ArtCanvas cv(kBallSize, kBallSize);
    painters[skin](cv);
    return cv.ToImage();
}

Image ArtGenerator::PickupRing() {
    ArtCanvas cv(kPickupSize, kPickupSize);
    const V c{kPickupSize * 0.5f, kPickupSize * 0.5f};
    const float r = 33.f;
    cv.Fill([=](V p) { return art::Circle(p, c, 47.f); },
            [=](V p) {
                float d = (Length(p - c) - r) / 9.f;
                return Color{1, 1, 1, 0.45f * std::exp(-d * d)};
            });
    cv.Fill([=](V p) { return art::Circle(p, c, r); }, Color{1, 1, 1, 0.14f});
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, c, r)) - 4.5f; }, kWhite);
    cv.Fill(
        [=](V p) {
            return Union(Capsule(p, c + V{0, -14}, c + V{0, 14}, 9),
                         Capsule(p, c + V{-14, 0}, c + V{14, 0}, 9));
        },
        kWhite);
    return cv.ToImage();
}

Image ArtGenerator::Circle(int size) {
    size = std::clamp(size, 2, 512);
    ArtCanvas cv(size, size);
    const float r = size * 0.5f;
    cv.Fill(
        [=](V p) {
            return art::Circle(p, {r, r}, r * 0.78f);
        },
        kWhite, std::max(r * 0.4f, 1.f));
    return cv.ToImage();
}

Image ArtGenerator::Ring(int size, float thickness) {
    size = std::clamp(size, 8, 512);
    ArtCanvas cv(size, size);
    const float r = size * 0.5f;
    const float band = std::clamp(thickness, 1.f, r - 1.f) * 0.5f;
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, {r, r}, r - 1.f - band)) - band; }, kWhite);
    return cv.ToImage();
}

Image ArtGenerator::BounceMarker() {
    const int size = 64;
    ArtCanvas cv(size, size);
    const V c{size * 0.5f, size * 0.5f};
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, c, 24.f)) - 2.5f; }, kWhite);
    cv.Fill([=](V p) { return art::Circle(p, c, 7.f); }, kWhite);
    return cv.ToImage();
}

Image ArtGenerator::GlowDot() {
    ArtCanvas cv(kGlowSize, kGlowSize);
    const float r = kGlowSize * 0.5f;
    const float floor = std::exp(-4.f);
    cv.Fill(
        [=](V p) {
            return art::Circle(p, {r, r}, r);
        },
        [=](V p) {
            float t = Length(p - V{r, r}) / r;
            float a = (std::exp(-4.f * t * t) - floor) / (1.f - floor);
            return Color{1, 1, 1, Clamp01(a)};
        });
    return cv.ToImage();
}

Image ArtGenerator::ComboBadge(int combo) {
    combo = std::clamp(combo, 1, kMaxCombo);
    ArtCanvas cv(kBadgeSize, kBadgeSize);
    const V c{kBadgeSize * 0.5f, kBadgeSize * 0.5f};
    const Color stops[] = {Hex(0xFFC83A), Hex(0xFF8D3A), Hex(0xF5455C), Hex(0xE040A0),
                           Hex(0x8C52FF)};
    const float t = (combo - 1) / static_cast<float>(kMaxCombo - 1);
    const Color base = AlongStops(stops, 5, t);
    const int points = 10 + combo;
    const float inner = 51.f - 5.f * t;
    const SampledShape burst(kBadgeSize, kBadgeSize,
                             [&](V p) { return Star(p, c, 57.f, inner, points) - 2.f; });
    const V drop{0, 3};
    cv.Fill([&](V p) { return burst(p - drop); }, Color{0.1f, 0, 0.15f, 0.3f}, 3.f);
    cv.Fill(burst, Vertical(Lighten(base, 0.2f), Deepen(base, 0.15f), 6, 122));
    cv.Fill([&](V p) { return std::fabs(art::Circle(p, c, 41.f)) - 1.6f; }, Color{1, 1, 1, 0.55f});
    cv.Fill([&](V p) { return art::Circle(p, c, 39.f); },
            Vertical(Deepen(base, 0.05f), Deepen(base, 0.3f), 25, 103));

    const std::string label = "x" + std::to_string(combo);
    const float height = std::min(40.f, 70.f / StrokeFont::Width(label));
    const float stroke = height * 0.2f;
    const V at = c + V{0, 1};
    const SampledShape text(kBadgeSize, kBadgeSize, [&](V p) {
        return StrokeFont::Distance(label, p, at, height, stroke);
    });
    const Color outline = Deepen(base, 0.7f);
    cv.Fill([&](V p) { return text(p - drop) - 3.f; }, outline.WithAlpha(0.6f), 2.f);
    cv.Fill([&](V p) { return text(p) - 3.f; }, outline);
    cv.Fill(text, kWhite);
    return cv.ToImage();
}

SliceBorder ArtGenerator::RoundedPanelBorder(int cornerRadius) {
    float b = static_cast<float>(std::clamp(cornerRadius, 1, 128) + 2);
    return {b, b, b, b};
}

Image ArtGenerator::RoundedPanel(int cornerRadius, int outline) {
    cornerRadius = std::clamp(cornerRadius, 1, 128);
    const int border = cornerRadius + 2;
    const int size = border * 2 + 4;
    ArtCanvas cv(size, size);
    const V c{size * 0.5f, size * 0.5f};
    const float r = static_cast<float>(cornerRadius);
    auto shape = [=](V p) { return Box(p, c, c, r); };
    if (outline > 0) {
        float w = static_cast<float>(std::min(outline, cornerRadius));
        cv.Fill(
            [=](V p) {
                return Subtract(shape(p), Box(p, c, c - V{w, w}, std::max(r - w, 0.f)));
            },
            kWhite);
    } else {
        cv.Fill(shape, kWhite);
    }
    return cv.ToImage();
}

Image ArtGenerator::Icon(const std::string& name) {
    for (const auto& [iconName, paint] : IconPainters()) {
        if (iconName != name) continue;
        ArtCanvas cv(kIconSize, kIconSize);
        paint(cv);
        return cv.ToImage();
    }
    Log::Warning("ArtGenerator: no icon named \"" + name + "\"");
    return ArtCanvas(kIconSize, kIconSize).ToImage();
}

std::vector<std::string> ArtGenerator::IconNames() {
    std::vector<std::string> names;
    for (const auto& entry : IconPainters()) names.push_back(entry.first);
    return names;
}

}  // namespace engine
