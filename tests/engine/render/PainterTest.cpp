#include "render/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "TempFolder.h"
#include "core/Log.h"

namespace engine {
namespace {

const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

// A small black frame with pixel reads; every test draws into it and reads the result back.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        painter = Painter::CreateSoftware(64, 64);
        ASSERT_NE(painter, nullptr);
        painter->Clear(kBlack);
    }
    void TearDown() override { Log::SetEcho(true); }

    Rgba8 At(int x, int y) {
        if (frame.Empty()) frame = painter->ReadPixels();
        return UnpackRgba(frame.At(x, y));
    }
    void Redraw() { frame = {}; }
    bool Lit(int x, int y) {
        Rgba8 c = At(x, y);
        return c.r + c.g + c.b > 60;
    }
    // Box of every pixel brighter than the background.
    struct Bounds {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        bool Empty() const { return x1 < 0; }
    };
    Bounds LitBounds() {
        Bounds b;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (Lit(x, y)) {
                    b.x0 = std::min(b.x0, x);
                    b.y0 = std::min(b.y0, y);
                    b.x1 = std::max(b.x1, x);
                    b.y1 = std::max(b.y1, y);
                }
        return b;
    }
    // A texture w x h whose pixels come from `f(x, y)`.
    template <class F>
    TextureId Texture(int w, int h, F f) {
        std::vector<uint32_t> px;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color c = f(x, y);
                px.push_back(
                    PackRgba(static_cast<uint8_t>(c.r * 255), static_cast<uint8_t>(c.g * 255),
                             static_cast<uint8_t>(c.b * 255), static_cast<uint8_t>(c.a * 255)));
            }
        return painter->CreateTexture(w, h, px);
    }

    std::unique_ptr<Painter> painter;
    Image frame;
};

#define EXPECT_RGB(pixel, R, G, B)          \
    do {                                    \
        Rgba8 p_ = (pixel);                 \
        EXPECT_NEAR(p_.r, R, 6) << "red";   \
        EXPECT_NEAR(p_.g, G, 6) << "green"; \
        EXPECT_NEAR(p_.b, B, 6) << "blue";  \
    } while (0)

TEST_F(PainterTest, FilledRectCoversExactlyItsPixels) {
    painter->FillRect({20, 20}, {10, 10}, kRed);
    EXPECT_RGB(At(20, 20), 255, 0, 0);
    EXPECT_RGB(At(15, 15), 255, 0, 0);
    EXPECT_RGB(At(24, 24), 255, 0, 0);
    EXPECT_RGB(At(14, 20), 0, 0, 0);
    EXPECT_RGB(At(25, 20), 0, 0, 0);
}

TEST_F(PainterTest, TranslucentFillBlendsOverTheFrame) {
    painter->Clear(kBlue);
    painter->FillRect({32, 32}, {64, 64}, {1, 0, 0, 0.5f});
    EXPECT_RGB(At(32, 32), 128, 0, 127);
}

TEST_F(PainterTest, TextureIsDrawnScaledAndTinted) {
    // Left half red, right half green, scaled from 4x4 to 32x32.
    TextureId id = Texture(4, 4, [](int x, int) { return x < 2 ? kRed : kGreen; });
    ASSERT_NE(id, 0);
    EXPECT_EQ(painter->TextureSize(id).x, 4);
    painter->DrawTexture(id, {32, 32}, {32, 32});
    EXPECT_RGB(At(20, 32), 255, 0, 0);
    EXPECT_RGB(At(44, 32), 0, 255, 0);
    EXPECT_RGB(At(10, 32), 0, 0, 0);
    Redraw();
    painter->Clear(kBlack);
    painter->DrawTexture(id, {32, 32}, {32, 32}, 0, {1, 1, 1, 0.5f});
    EXPECT_RGB(At(20, 32), 128, 0, 0);
}

TEST_F(PainterTest, PositiveAngleTurnsCounterClockwiseOnScreen) {
    // Red marks the right half: after a quarter turn to the left it must be on top.
    TextureId id = Texture(8, 8, [](int x, int) { return x >= 4 ? kRed : kBlue; });
    painter->DrawTexture(id, {32, 32}, {32, 32}, 90);
    EXPECT_RGB(At(32, 22), 255, 0, 0);
    EXPECT_RGB(At(32, 42), 0, 0, 255);
}

TEST_F(PainterTest, NegativeWidthMirrors) {
    TextureId id = Texture(8, 8, [](int x, int) { return x >= 4 ? kRed : kBlue; });
    painter->DrawTexture(id, {32, 32}, {-32, 32});
    EXPECT_RGB(At(22, 32), 255, 0, 0);
    EXPECT_RGB(At(42, 32), 0, 0, 255);
}

TEST_F(PainterTest, SlicedImageKeepsItsBorderWidth) {
    // A 2-pixel red frame around green: stretched plainly to 40 px its frame would be 10 px
    // wide; sliced it stays 2 px (4 with borderScale 2).
    TextureId id = Texture(8, 8, [](int x, int y) {
        bool edge = x < 2 || y < 2 || x >= 6 || y >= 6;
        return edge ? kRed : kGreen;
    });
    painter->DrawTextureSliced(id, {32, 32}, {40, 40}, {2, 2, 2, 2});
    EXPECT_RGB(At(12, 32), 255, 0, 0);  // left frame
    EXPECT_RGB(At(13, 32), 255, 0, 0);
    EXPECT_RGB(At(16, 32), 0, 255, 0);  // already inside
    EXPECT_RGB(At(32, 13), 255, 0, 0);  // top frame
    EXPECT_RGB(At(32, 16), 0, 255, 0);
    EXPECT_RGB(At(51, 51), 255, 0, 0);  // bottom right corner
    EXPECT_RGB(At(11, 32), 0, 0, 0);
    Redraw();
    painter->Clear(kBlack);
    painter->DrawTextureSliced(id, {32, 32}, {40, 40}, {2, 2, 2, 2}, 2.f);
    EXPECT_RGB(At(15, 32), 255, 0, 0);
    EXPECT_RGB(At(18, 32), 0, 255, 0);
}

TEST_F(PainterTest, SlicedMiddleMatchesTheTintedImageWhetherFilledOrStretched) {
    // A red frame around an opaque one-colour middle, a frame around a middle that varies, and
    // a translucent tint: the middle always shows the image's colour times the tint, exactly as
    // an unstretched tinted copy of the image shows it.
    const Color middle{0.8f, 0.4f, 0.2f, 1};
    TextureId plain = Texture(
        8, 8, [&](int x, int y) { return x < 2 || y < 2 || x >= 6 || y >= 6 ? kRed : middle; });
    TextureId varied = Texture(8, 8, [&](int x, int y) {
        return x < 2 || y < 2 || x >= 6 || y >= 6 ? kRed : x == 4 && y == 4 ? kBlue : middle;
    });
    struct Case {
        const char* what;
        TextureId id;
        Color tint;
    } cases[] = {
        {"plain middle, opaque tint", plain, {0.5f, 0.7f, 0.9f, 1}},
        {"plain middle, translucent tint", plain, {0.5f, 0.7f, 0.9f, 0.6f}},
        {"varied middle, opaque tint", varied, {0.5f, 0.7f, 0.9f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        painter->Clear(kBlack);
        painter->DrawTexture(c.id, {8, 8}, {8, 8}, 0, c.tint);  // one to one: no filtering
        painter->DrawTextureSliced(c.id, {40, 40}, {40, 40}, {2, 2, 2, 2}, 1, c.tint);
        Redraw();
        Rgba8 want = At(7, 7), got = At(30, 30);
        EXPECT_EQ(got.r, want.r);
        EXPECT_EQ(got.g, want.g);
        EXPECT_EQ(got.b, want.b);
        EXPECT_RGB(At(21, 40), 255 * c.tint.r * c.tint.a, 0, 0);  // the frame is still drawn
    }
}

TEST_F(PainterTest, PanelsDrawnAgainFromKeptCopiesLookTheSame) {
    // A rounded panel drawn three times at one size: the first draw stretches its pieces, later
    // ones copy the pieces kept at that size. Opaque and translucent tints, borders at their own
    // width and scaled, all alike.
    TextureId id = Texture(12, 12, [](int x, int y) {
        bool corner = (x < 2 || x >= 10) && (y < 2 || y >= 10);
        bool rim = x == 0 || y == 0 || x == 11 || y == 11;
        return corner ? Color{0, 0, 0, 0} : rim ? Color{1, 1, 1, 0.5f} : Color{0.9f, 0.8f, 0.7f, 1};
    });
    struct Case {
        const char* what;
        Vector2 size;
        float borderScale;
        Color tint;
    } cases[] = {
        {"opaque, own width", {40, 30}, 1, {0.4f, 0.6f, 1, 1}},
        {"opaque, scaled borders", {40, 30}, 2, {0.4f, 0.6f, 1, 1}},
        {"translucent", {40, 30}, 1, {0.4f, 0.6f, 1, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image first;
        for (int draw = 0; draw < 3; ++draw) {
            painter->Clear(kBlack);
            painter->DrawTextureSliced(id, {32, 32}, c.size, {4, 4, 4, 4}, c.borderScale, c.tint);
            // Something else between the draws, as a frame has: the next panel must not take
            // its colour.
            painter->FillRect({5, 5}, {4, 4}, kGreen);
            Redraw();
            Image now = painter->ReadPixels();
            if (draw == 0) {
                first = now;
                continue;
            }
            int worst = 0;
            for (size_t i = 0; i < now.rgba.size(); ++i) {
                Rgba8 a = UnpackRgba(first.rgba[i]), b = UnpackRgba(now.rgba[i]);
                worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g),
                                  std::abs(a.b - b.b), std::abs(a.a - b.a)});
            }
            EXPECT_LE(worst, 3) << "draw " << draw;
        }
    }
}

TEST_F(PainterTest, ImageScaledOnceLooksLikeTheStretchedDraw) {
    // A disc with soft edges, drawn small: from the kept copy and stretched each time.
    TextureId id = Texture(32, 32, [](int x, int y) {
        float d = std::hypot(x - 15.5f, y - 15.5f);
        return Color{1, 0.5f, 0.25f, d < 12 ? 1.f : d < 16 ? (16 - d) / 4 : 0.f};
    });
    painter->DrawTexture(id, {12, 12}, {16, 16}, 0, {1, 1, 1, 0.9f});
    painter->DrawTextureScaledOnce(id, {44, 12}, {16, 16}, {1, 1, 1, 0.9f});
    painter->DrawTextureScaledOnce(id, {44, 44}, {16, 16}, {1, 1, 1, 0.9f});  // the kept copy
    for (int y = 4; y < 20; ++y)
        for (int x = 4; x < 20; ++x) {
            Rgba8 a = At(x, y), b = At(x + 32, y), c = At(x + 32, y + 32);
            EXPECT_NEAR(a.r, b.r, 12) << x << "," << y;
            EXPECT_NEAR(a.g, b.g, 12) << x << "," << y;
            EXPECT_EQ(b.r, c.r);
        }
    // A texture that is gone draws nothing, its copies with it.
    painter->DestroyTexture(id);
    Redraw();
    painter->Clear(kBlack);
    painter->DrawTextureScaledOnce(id, {44, 44}, {16, 16});
    EXPECT_TRUE(LitBounds().Empty());
}

// Images of one size (balls) are blended straight into a software frame; every pixel must come
// out as SDL's own copy of the image gives it: tinted or not, over an opaque or a see-through
// frame, clipped and in a viewport, from the image at its own size or from a kept copy.
TEST_F(PainterTest, ImagesBlendedStraightMatchSdlsOwnCopy) {
    // Clear corners, a soft rim and an opaque middle, with colours that vary everywhere.
    TextureId id = Texture(16, 16, [](int x, int y) {
        float d = std::hypot(x - 7.5f, y - 7.5f);
        float alpha = d < 4 ? 1.f : d < 8 ? static_cast<float>(x * 16 + y) / 255.f : 0.f;
        return Color{x / 15.f, y / 15.f, 0.5f, alpha};
    });
    const Color tints[] = {
        {1, 1, 1, 1}, {1, 1, 1, 0.9f}, {1, 0.5f, 0.25f, 1}, {0.3f, 0.8f, 1, 0.6f}};
    const Color frames[] = {{0.2f, 0.4f, 0.6f, 1}, {0.7f, 0.1f, 0.3f, 0.5f}};
    for (const Color& frame : frames)
        for (const Color& tint : tints)
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "tint " << tint.r << "," << tint.g << "," << tint.b << "," << tint.a
                             << " frame alpha " << frame.a << (clipped ? " clipped" : ""));
                Image drawn[2];
                for (int straight = 0; straight < 2; ++straight) {
                    painter->Clear(frame);
                    if (clipped) {
                        painter->SetViewport({3, 2}, {60, 60});
                        painter->SetClip({6, 1}, {30, 20});
                    }
                    for (Vector2 at : {Vector2{12, 12}, Vector2{20.6f, 15.4f}, Vector2{58, 3}})
                        if (straight)
                            painter->DrawTextureScaledOnce(id, at, {16, 16}, tint);
                        else  // SDL's own copy, on the same whole pixels
                            painter->DrawTexture(id, {std::round(at.x), std::round(at.y)}, {16, 16},
                                                 0, tint);
                    painter->ClearClip();
                    painter->ClearViewport();
                    drawn[straight] = painter->ReadPixels();
                }
                ASSERT_EQ(drawn[0].rgba.size(), drawn[1].rgba.size());
                int different = 0;
                for (size_t i = 0; i < drawn[0].rgba.size(); ++i)
                    different += drawn[0].rgba[i] != drawn[1].rgba[i];
                EXPECT_EQ(different, 0);
            }
}

// A crowd of copies (a volley) drops the ones later opaque copies hide and draws of the rest
// only what later ones leave uncovered: the frame must be the one every copy drawn in turn
// gives, with tinted and see-through copies among them (which hide nothing), a clip over part
// of the run, copies past the frame's edge, and among the small discs wide panels with a
// see-through middle (whose rows are found word by word and cross the covered parts twice).
TEST_F(PainterTest, ACrowdOfStraightCopiesLooksAsEachDrawnInTurn) {
    TextureId disc = Texture(12, 12, [](int x, int y) {
        float d = std::hypot(x - 5.5f, y - 5.5f);
        float alpha = d < 3.5f ? 1.f : d < 6 ? (6 - d) / 2.5f : 0.f;
        return Color{x / 11.f, 0.4f, y / 11.f, alpha};
    });
    TextureId panel = Texture(58, 10, [](int x, int y) {
        bool rim = x < 3 || x > 54 || y < 2 || y > 7;
        return Color{0.9f, x / 57.f, 0.2f, rim ? 1.f : x % 9 == 0 ? 0.f : 0.5f};
    });
    std::mt19937 random(5);
    struct Copy {
        TextureId id;
        Vector2 at, size;
        Color tint;
        bool clipped;
    };
    std::vector<Copy> copies;
    for (int i = 0; i < 3000; ++i) {
        Color tint = random() % 8 == 0   ? Color{1, 1, 1, 0.6f}
                     : random() % 8 == 0 ? Color{0.5f, 1, 0.8f, 1}
                                         : Color{1, 1, 1, 1};
        Vector2 at{static_cast<float>(random() % 76) - 6, static_cast<float>(random() % 76) - 6};
        if (random() % 16 == 0)
            copies.push_back({panel, at, {58, 10}, tint, i > 1000 && i < 1600});
        else
            copies.push_back({disc, at, {12, 12}, tint, i > 1000 && i < 1600});
    }
    Image drawn[2];
    for (int crowd = 0; crowd < 2; ++crowd) {
        painter->Clear({0.1f, 0.2f, 0.3f, 1});
        bool clipped = false;
        for (const Copy& c : copies) {
            if (c.clipped != clipped) {
                if (c.clipped)
                    painter->SetClip({10, 5}, {30, 40});
                else
                    painter->ClearClip();
                clipped = c.clipped;
            }
            painter->DrawTextureScaledOnce(c.id, c.at, c.size, c.tint);
            // Anything else drawn, even nothing, lets each copy land before the next.
            if (!crowd) painter->FillRect({0, 0}, {1, 1}, {0, 0, 0, 0});
        }
        painter->ClearClip();
        drawn[crowd] = painter->ReadPixels();
    }
    EXPECT_EQ(drawn[0].rgba, drawn[1].rgba);
}

// A summed frame draws nothing, sums alike when its calls are alike, and differently when any
// argument of any call differs (the still window skips a frame only on an equal sum).
TEST_F(PainterTest, FramesSumByTheirCallsAndDrawNothingWhileSummed) {
    TextureId id = Texture(8, 8, [](int, int) { return kWhite; });
    struct Change {
        const char* name;
        float x = 20, alpha = 1;
        std::string text = "42";
        bool clip = false;
    };
    auto frame = [&](const Change& c) {
        painter->BeginSum();
        painter->Clear(kBlack);
        painter->DrawTexture(id, {c.x, 20}, {8, 8}, 0, {1, 1, 1, c.alpha});
        painter->DrawTextureScaledOnce(id, {40, 40}, {8, 8});
        if (c.clip) painter->SetClip({0, 0}, {30, 30});
        painter->DrawText(c.text, {2, 2}, 12, kWhite);
        painter->ClearClip();
        return painter->EndSum();
    };
    const uint64_t base = frame({"base"});
    EXPECT_EQ(frame({"base again"}), base);
    EXPECT_TRUE(LitBounds().Empty()) << "a summed frame drew";
    for (const Change& c : {Change{"moved", 20.5f}, Change{"faded", 20, 0.5f},
                            Change{"text", 20, 1, "43"}, Change{"clipped", 20, 1, "42", true}})
        EXPECT_NE(frame(c), base) << c.name;
    // Drawing goes on as before once the sum is taken.
    painter->DrawTexture(id, {20, 20}, {8, 8});
    Redraw();
    EXPECT_FALSE(LitBounds().Empty());
}

// Where two frames differ, redrawing only those parts over the first gives the very pixels of
// the second drawn whole, for every kind of call; a frame alike draws nothing, and one with
// calls added or dropped is drawn whole.
TEST_F(PainterTest, RedrawingTheDamagedPartsGivesTheWholeNewFrame) {
    const int kSide = 200;
    painter = Painter::CreateSoftware(kSide, kSide);
    ASSERT_TRUE(painter);
    TextureId haze = Texture(16, 16, [](int x, int y) {
        return Color{0.2f, 0.4f, 0.9f, (x + y) / 32.f};
    });
    TextureId brick = Texture(12, 8, [](int x, int) { return Color{1, x / 12.f, 0.2f, 1}; });
    struct Frame {
        const char* name;
        Vector2 brickAt{40, 40};
        float turn = 15;
        std::string label = "7";
        Vector2 clipAt{120, 120};
        Color disc = kGreen;
        float hazeAlpha = 0.6f;
        bool extra = false;
    };
    auto draw = [&](const Frame& f) {
        painter->Clear(kBlack);
        painter->DrawTexture(haze, {100, 100}, {180, 180}, 0, {1, 1, 1, f.hazeAlpha});
        painter->SetViewport({10, 10}, {180, 180});
        painter->DrawTexture(brick, f.brickAt, {30, 20}, f.turn);
        painter->DrawTextureSliced(brick, {120, 40}, {40, 24}, {2, 2, 2, 2});
        painter->FillRect({40, 120}, {20, 10}, kRed, 30);
        painter->FillCircle({150, 150}, 9, f.disc);
        painter->DrawPolyline({{10, 170}, {60, 160}, {90, 175}}, 3, kWhite, kBlue);
        painter->SetClip(f.clipAt, {40, 30});
        painter->DrawText(f.label + f.label + f.label, f.clipAt, 18, kWhite);
        painter->ClearClip();
        painter->DrawText(f.label, {100, 90}, 14, kWhite, TextAlign::Center, TextVAlign::Middle);
        if (f.extra) painter->FillRect({5, 5}, {4, 4}, kWhite);
        painter->ClearViewport();
    };
    auto calls = [&](const Frame& f) {
        std::vector<Painter::SummedCall> list;
        painter->BeginSum(&list);
        draw(f);
        painter->EndSum();
        return list;
    };
    const Frame base{"base"};
    const auto before = calls(base);
    EXPECT_TRUE(painter->Damage(before, calls(base)).empty());
    const Painter::Area whole{0, 0, kSide, kSide};
    auto extra = base;
    extra.extra = true;
    EXPECT_EQ(painter->Damage(before, calls(extra)), std::vector<Painter::Area>{whole});

    Frame changes[] = {{"moved"},           {"turned"},     {"relabelled"}, {"clip moved"},
                       {"disc recoloured"}, {"haze faded"}, {"two at once"}};
    changes[0].brickAt = {43, 41};
    changes[1].turn = 20;
    changes[2].label = "8";
    changes[3].clipAt = {110, 125};
    changes[4].disc = kRed;
    changes[5].hazeAlpha = 0.5f;
    changes[6].brickAt = {41, 40};
    changes[6].disc = kBlue;
    for (const Frame& f : changes) {
        SCOPED_TRACE(f.name);
        draw(f);
        const Image expected = painter->ReadPixels();
        draw(base);
        std::vector<Painter::Area> parts = painter->Damage(before, calls(f));
        ASSERT_FALSE(parts.empty());
        EXPECT_LE(static_cast<int>(parts.size()), Painter::kMostAreas);
        for (const Painter::Area& part : parts) {
            painter->SetDamage(part);
            draw(f);
        }
        painter->ClearDamage();
        const Image got = painter->ReadPixels();
        ASSERT_EQ(got.rgba.size(), expected.rgba.size());
        int wrong = 0;
        for (size_t i = 0; i < got.rgba.size(); ++i) wrong += got.rgba[i] != expected.rgba[i];
        EXPECT_EQ(wrong, 0) << "pixels differ from the whole frame";
        // Over a magenta frame, the parts show the new frame and nothing else is touched.
        painter->Clear({1, 0, 1, 1});
        for (const Painter::Area& part : parts) {
            painter->SetDamage(part);
            draw(f);
        }
        painter->ClearDamage();
        const Image held = painter->ReadPixels();
        const uint32_t magenta = PackRgba(255, 0, 255, 255);
        int leaked = 0, missing = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                bool inside = false;
                for (const Painter::Area& a : parts)
                    inside |= x >= a.x0 && x < a.x1 && y >= a.y0 && y < a.y1;
                size_t i = static_cast<size_t>(y) * kSide + x;
                if (inside)
                    missing += held.rgba[i] != expected.rgba[i];
                else
                    leaked += held.rgba[i] != magenta;
            }
        EXPECT_EQ(leaked, 0) << "drawn outside the damaged parts";
        EXPECT_EQ(missing, 0);
        if (f.hazeAlpha == base.hazeAlpha) {
            long pixels = 0;
            for (const Painter::Area& part : parts) pixels += part.Pixels();
            EXPECT_LT(pixels, whole.Pixels() / 4) << "a small change redraws a small part";
        }
    }
    // Drawing goes on whole once the damage is cleared.
    painter->FillRect({100, 100}, {kSide, kSide}, kRed);
    frame = {};
    EXPECT_EQ(At(2, 2).r, 255);
}

TEST_F(PainterTest, SlicedImageSmallerThanItsBordersShrinksThem) {
    TextureId id = Texture(8, 8, [](int, int) { return kWhite; });
    painter->DrawTextureSliced(id, {32, 32}, {6, 6}, {4, 4, 4, 4});
    Bounds b = LitBounds();
    EXPECT_EQ(b.x0, 29);
    EXPECT_EQ(b.x1, 34);
    EXPECT_EQ(b.y0, 29);
    EXPECT_EQ(b.y1, 34);
}

struct FillCase {
    const char* name;
    FillMethod method;
    float amount;
    std::vector<std::pair<int, int>> lit, dark;
};

class PainterFill : public PainterTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(PainterFill, RevealsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    TextureId id = Texture(16, 16, [](int, int) { return kWhite; });
    // The image covers 16..48 on both axes.
    painter->DrawTextureFilled(id, {32, 32}, {32, 32}, c.amount, c.method);
    for (auto [x, y] : c.lit) EXPECT_TRUE(Lit(x, y)) << x << "," << y;
    for (auto [x, y] : c.dark) EXPECT_FALSE(Lit(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    Methods, PainterFill,
    ::testing::Values(
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 0.5f,
                 {{18, 32}, {30, 20}},
                 {{34, 32}, {46, 32}}},
        FillCase{"VerticalFromBottom",
                 FillMethod::Vertical,
                 0.25f,
                 {{32, 46}, {18, 42}},
                 {{32, 38}, {32, 18}}},
        FillCase{"RadialClockwiseFromTop",
                 FillMethod::Radial360,
                 0.25f,
                 {{36, 20}, {44, 28}},
                 {{28, 20}, {44, 36}, {28, 44}}},
        FillCase{"RadialThreeQuarters",
                 FillMethod::Radial360,
                 0.75f,
                 {{36, 20}, {44, 36}, {28, 44}, {20, 36}},
                 {{24, 22}}},
        FillCase{"NothingAtZero", FillMethod::Radial360, 0.f, {}, {{32, 20}, {36, 20}, {32, 32}}},
        FillCase{"WholeAtOne", FillMethod::Horizontal, 1.f, {{17, 17}, {46, 46}}, {{50, 32}}},
        FillCase{"ClampedAboveOne", FillMethod::Vertical, 7.f, {{17, 17}, {46, 46}}, {{14, 32}}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST_F(PainterTest, PolylineRunsItsColourAndStaysItsWidth) {
    painter->DrawPolyline({{4, 32}, {60, 32}}, 6, kRed, kBlue);
    Rgba8 start = At(6, 32), end = At(58, 32);
    EXPECT_GT(start.r, 200);
    EXPECT_LT(start.b, 40);
    EXPECT_GT(end.b, 200);
    EXPECT_LT(end.r, 40);
    EXPECT_TRUE(Lit(32, 30));
    EXPECT_TRUE(Lit(32, 34));
    EXPECT_FALSE(Lit(32, 27));
    EXPECT_FALSE(Lit(32, 37));
}

TEST_F(PainterTest, PolylineAlphaFadesAlongItsLength) {
    painter->DrawPolyline({{4, 10}, {60, 10}, {60, 60}}, 4, kWhite, {1, 1, 1, 0});
    EXPECT_GT(At(8, 10).r, 220);
    EXPECT_LT(At(60, 58).r, 30);
    // The corner is joined, not gapped.
    EXPECT_TRUE(Lit(60, 10));
    EXPECT_TRUE(Lit(61, 9));
}

TEST_F(PainterTest, DegeneratePolylinesDrawNothingAndSurvive) {
    painter->DrawPolyline({}, 4, kWhite, kWhite);
    painter->DrawPolyline({{10, 10}}, 4, kWhite, kWhite);
    painter->DrawPolyline({{10, 10}, {10, 10}, {10, 10}}, 4, kWhite, kWhite);
    painter->DrawPolyline({{10, 10}, {NAN, 3}}, 4, kWhite, kWhite);
    painter->DrawPolyline({{10, 10}, {50, 10}}, 0, kWhite, kWhite);
    EXPECT_TRUE(LitBounds().Empty());
    // Doubling straight back is a valid aim line after a bounce off a wall at a right angle.
    painter->DrawPolyline({{10, 30}, {50, 30}, {10, 30}}, 4, kWhite, kWhite);
    Redraw();
    EXPECT_TRUE(Lit(30, 30));
}

TEST_F(PainterTest, CircleCoversItsRadiusAndNoMore) {
    // Centred on a pixel centre, so pixel 42's centre lies right on the edge.
    painter->FillCircle({32.5f, 32.5f}, 10, kGreen);
    EXPECT_RGB(At(32, 32), 0, 255, 0);
    EXPECT_RGB(At(32, 24), 0, 255, 0);
    EXPECT_RGB(At(41, 32), 0, 255, 0);
    EXPECT_FALSE(Lit(32, 44));
    EXPECT_FALSE(Lit(40, 40));  // outside along the diagonal: 11.3 px from the centre
    Rgba8 edge = At(42, 32);
    EXPECT_GT(edge.g, 80);
    EXPECT_LT(edge.g, 180);
}

TEST_F(PainterTest, ClipLimitsDrawingUntilCleared) {
    painter->SetClip({0, 0}, {32, 64});
    painter->FillRect({32, 32}, {64, 64}, kRed);
    EXPECT_RGB(At(10, 10), 255, 0, 0);
    EXPECT_RGB(At(40, 10), 0, 0, 0);
    painter->SetClip({10, 10}, {0, 0});  // an empty clip hides everything
    painter->FillRect({32, 32}, {64, 64}, kBlue);
    Redraw();
    EXPECT_RGB(At(10, 10), 255, 0, 0);
    painter->ClearClip();
    painter->FillRect({32, 32}, {64, 64}, kGreen);
    Redraw();
    EXPECT_RGB(At(40, 10), 0, 255, 0);
}

TEST_F(PainterTest, BadTextureCallsLogAndDrawNothing) {
    EXPECT_EQ(painter->CreateTexture(2, 2, {1, 2, 3}), 0);
    EXPECT_EQ(painter->CreateTexture(0, 4, {}), 0);
    EXPECT_TRUE(Log::Contains("texture data does not match"));
    TextureId a = Texture(2, 2, [](int, int) { return kWhite; });
    TextureId b = Texture(2, 2, [](int, int) { return kWhite; });
    EXPECT_NE(a, b);
    painter->DestroyTexture(a);
    painter->DestroyTexture(a);
    EXPECT_EQ(painter->TextureSize(a).x, 0);
    painter->DrawTexture(a, {32, 32}, {64, 64});
    painter->DrawTexture(0, {32, 32}, {64, 64});
    painter->DrawTexture(b, {32, 32}, {NAN, 64});
    painter->DrawTextureSliced(12345, {32, 32}, {64, 64}, {1, 1, 1, 1});
    painter->DrawTextureFilled(a, {32, 32}, {64, 64}, 0.5f, FillMethod::Radial360);
    EXPECT_TRUE(LitBounds().Empty());
    TextureId c = Texture(2, 2, [](int, int) { return kWhite; });
    EXPECT_NE(c, a);  // ids are not reused
}

TEST(PainterCreate, RefusesImpossibleSizes) {
    Log::SetEcho(false);
    EXPECT_EQ(Painter::CreateSoftware(0, 10), nullptr);
    EXPECT_EQ(Painter::CreateSoftware(10, -1), nullptr);
    EXPECT_EQ(Painter::CreateSoftware(100000, 10), nullptr);
    Log::SetEcho(true);
}

TEST_F(PainterTest, SavePngWritesAPngOfTheFrame) {
    TempFolder folder("bricks-render");
    const std::string path = folder / "frame.png";
    painter->FillRect({32, 32}, {8, 8}, kRed);
    ASSERT_TRUE(painter->SavePng(path));

    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(std::equal(signature, signature + 8, bytes.begin()));
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    auto be32 = [&](size_t at) {
        return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    };
    EXPECT_EQ(be32(16), 64);
    EXPECT_EQ(be32(20), 64);
}

TEST_F(PainterTest, SavePngToAMissingFolderFailsCleanly) {
    EXPECT_FALSE(painter->SavePng("/nonexistent-folder/for/sure/frame.png"));
    EXPECT_TRUE(Log::Contains("cannot save"));
}

// ---- Text (DejaVu comes with the game's packages)

TEST_F(PainterTest, TextIsDrawnWhereItsAnchorSays) {
    painter->DrawText("Hi", {32, 32}, 20, kWhite, TextAlign::Center, TextVAlign::Middle);
    Bounds b = LitBounds();
    ASSERT_FALSE(b.Empty());
    EXPECT_NEAR((b.x0 + b.x1) / 2.f, 32, 2);
    EXPECT_NEAR((b.y0 + b.y1) / 2.f, 32, 4);

    Redraw();
    painter->Clear(kBlack);
    painter->DrawText("Hi", {40, 10}, 20, kWhite, TextAlign::Right, TextVAlign::Top);
    b = LitBounds();
    EXPECT_LE(b.x1, 40);
    EXPECT_GE(b.x1, 36);
    EXPECT_GE(b.y0, 10);

    Redraw();
    painter->Clear(kBlack);
    painter->DrawText("Hi", {10, 50}, 20, kWhite, TextAlign::Left, TextVAlign::Bottom);
    b = LitBounds();
    EXPECT_GE(b.x0, 10);
    EXPECT_LE(b.x0, 13);
    EXPECT_LE(b.y1, 50);
}

TEST_F(PainterTest, ColourTagsColourTheirWords) {
    painter->DrawText("<color=#ff0000>II</color><color=#0000ff>II</color>", {32, 32}, 24, kWhite,
                      TextAlign::Center, TextVAlign::Middle);
    int red = 0, blue = 0, leftBlue = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Rgba8 c = At(x, y);
            if (c.r > 150 && c.b < 50) ++red;
            if (c.b > 150 && c.r < 50) {
                ++blue;
                if (x < 28) ++leftBlue;
            }
        }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(leftBlue, 0);
}

TEST_F(PainterTest, TransparentBaseHidesTaggedWordsToo) {
    painter->DrawText("<color=#ff0000>faded</color>", {2, 2}, 20, {1, 1, 1, 0});
    EXPECT_TRUE(LitBounds().Empty());
}

TEST_F(PainterTest, MeasureFollowsSizeLinesAndWrap) {
    Vector2 small = painter->MeasureText("Level 12", 16);
    Vector2 big = painter->MeasureText("Level 12", 32);
    EXPECT_GT(small.x, 30);
    EXPECT_NEAR(big.x / small.x, 2, 0.2);
    Vector2 two = painter->MeasureText("Level\n12", 16);
    EXPECT_NEAR(two.y / small.y, 2, 0.05);
    EXPECT_LT(two.x, small.x);
    Vector2 wrapped = painter->MeasureText("aaa bbb ccc", 16, 50);
    EXPECT_LE(wrapped.x, 50);
    EXPECT_GT(wrapped.y, small.y * 1.5f);
    // A word longer than the wrap width stays whole on its own line.
    Vector2 longWord = painter->MeasureText("abcdefghijkl", 16, 20);
    EXPECT_GT(longWord.x, 20);
    EXPECT_NEAR(longWord.y, small.y, 0.5);
    // A bigger tagged word makes its line taller.
    EXPECT_GT(painter->MeasureText("a<size=40>B</size>", 16).y, small.y * 2);
    EXPECT_EQ(painter->MeasureText("", 16).x, 0);
}

TEST_F(PainterTest, SteadyTextHitsTheCache) {
    for (int frame = 0; frame < 50; ++frame) {
        painter->DrawText("Score <color=#ffcc00>120</color>", {2, 2}, 18, kWhite);
        painter->DrawText("Best 300", {2, 30}, 18, {1, 1, 1, frame / 50.f});
    }
    TextCacheStats s = painter->GetTextCacheStats();
    EXPECT_EQ(s.layouts, 2);
    EXPECT_EQ(s.entries, 2u);
    EXPECT_EQ(s.rasterised, 3);  // "Score ", "120" and "Best 300", each once
}

TEST_F(PainterTest, TextCacheDropsTheLeastRecentlyUsed) {
    painter->SetTextCacheCapacity(2);
    painter->DrawText("one", {0, 0}, 12, kWhite);
    painter->DrawText("two", {0, 0}, 12, kWhite);
    painter->DrawText("one", {0, 0}, 12, kWhite);    // "one" is fresh again
    painter->DrawText("three", {0, 0}, 12, kWhite);  // evicts "two"
    EXPECT_EQ(painter->GetTextCacheStats().entries, 2u);
    long before = painter->GetTextCacheStats().layouts;
    painter->DrawText("one", {0, 0}, 12, kWhite);
    EXPECT_EQ(painter->GetTextCacheStats().layouts, before);
    painter->DrawText("two", {0, 0}, 12, kWhite);
    EXPECT_EQ(painter->GetTextCacheStats().layouts, before + 1);
}

TEST_F(PainterTest, HostileTextNeverBreaksDrawing) {
    const std::string inputs[] = {
        "<color=#zz>x",
        "<size=>x</size>",
        "<color=#ff0000",
        "\xff\xfe\xfd",
        "a\n\n\nb",
        "   ",
        "<size=999>W</size>",
        std::string(3000, 'W'),
        std::string("a\0b", 3),
    };
    for (const std::string& s : inputs) {
        painter->DrawText(s, {10, 10}, 16, kWhite, TextAlign::Center, TextVAlign::Middle, 30);
        painter->MeasureText(s, 16, 30);
    }
    for (float size : {0.f, -5.f, 1e9f, NAN, INFINITY}) {
        painter->DrawText("size", {10, 10}, size, kWhite);
        painter->MeasureText("size", size);
    }
    painter->DrawText("nan pos", {NAN, 10}, 12, kWhite);
    painter->FillRect({2, 62}, {2, 2}, kRed);  // the painter still draws afterwards
    EXPECT_RGB(At(2, 62), 255, 0, 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Numbers are drawn from glyphs made once per size; at a font's own size they must land on the
// very pixels of the same text laid out whole (a colour tag sends it the whole-text way). Scaled,
// each glyph is stretched on its own, so they may differ by the filtering of half a pixel: the
// ink must cover the same box, give or take a pixel, with the same weight.
TEST(NumberText, GlyphsLandWhereTheWholeTextWould) {
    Log::SetEcho(false);
    struct Case {
        const char* text;
        float size;
        bool exact;
    };
    const Case cases[] = {
        {"0", 17, true},      {"1234567890", 17, true}, {"x12", 24, true},
        {"+5", 30, true},     {"1,250", 13, true},      {"47", 48, true},
        {"11", 17.3f, false}, {"9087", 45, false},      {"365", 70, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.size));
        auto glyphs = Painter::CreateSoftware(320, 80), whole = Painter::CreateSoftware(320, 80);
        ASSERT_TRUE(glyphs && whole);
        const std::string tagged = std::string("<color=#ffffff>") + c.text + "</color>";
        Vector2 a = glyphs->MeasureText(c.text, c.size), b = whole->MeasureText(tagged, c.size);
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        for (Painter* p : {glyphs.get(), whole.get()}) p->Clear(kBlack);
        glyphs->DrawText(c.text, {160.4f, 40.2f}, c.size, {1, 1, 1, 0.9f}, TextAlign::Center,
                         TextVAlign::Middle);
        whole->DrawText(tagged, {160.4f, 40.2f}, c.size, {1, 1, 1, 0.9f}, TextAlign::Center,
                        TextVAlign::Middle);
        Image x = glyphs->ReadPixels(), y = whole->ReadPixels();
        struct Ink {
            int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
            long weight = 0;
        } ink[2];
        int different = 0;
        for (int py = 0; py < x.h; ++py)
            for (int px = 0; px < x.w; ++px) {
                different += x.At(px, py) != y.At(px, py);
                for (int k = 0; k < 2; ++k) {
                    int g = UnpackRgba((k ? y : x).At(px, py)).g;
                    if (g == 0) continue;
                    Ink& i = ink[k];
                    i.weight += g;
                    i.x0 = std::min(i.x0, px);
                    i.x1 = std::max(i.x1, px);
                    i.y0 = std::min(i.y0, py);
                    i.y1 = std::max(i.y1, py);
                }
            }
        ASSERT_GT(ink[1].weight, 0);
        if (c.exact) {
            EXPECT_EQ(different, 0);
            continue;
        }
        EXPECT_NEAR(ink[0].x0, ink[1].x0, 1);
        EXPECT_NEAR(ink[0].x1, ink[1].x1, 1);
        EXPECT_NEAR(ink[0].y0, ink[1].y0, 1);
        EXPECT_NEAR(ink[0].y1, ink[1].y1, 1);
        EXPECT_NEAR(static_cast<double>(ink[0].weight) / ink[1].weight, 1.0, 0.03);
    }
    Log::SetEcho(true);
}

// Steady play shows a new brick number on every hit: once its digits are made at that size, a
// new number lays out, renders and keeps nothing more.
TEST(NumberText, NewNumbersReuseTheGlyphs) {
    auto painter = Painter::CreateSoftware(64, 64);
    ASSERT_TRUE(painter);
    for (float size : {17.f, 17.3f}) painter->DrawText("0123456789", {32, 32}, size, kWhite);
    for (float size : {17.f, 17.3f}) painter->DrawText("1234567890", {32, 32}, size, kWhite);
    TextCacheStats before = painter->GetTextCacheStats();
    for (int n = 100000; n > 99000; --n)
        for (float size : {17.f, 17.3f})
            painter->DrawText(std::to_string(n), {32, 32}, size, kWhite);
    TextCacheStats after = painter->GetTextCacheStats();
    EXPECT_EQ(after.rasterised, before.rasterised);
    EXPECT_EQ(after.layouts, before.layouts);
    EXPECT_EQ(after.entries, before.entries);
}

}  // namespace
}  // namespace engine
