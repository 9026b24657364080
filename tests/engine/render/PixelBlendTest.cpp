#include "PixelBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

using PixelBlend::Path;
using PixelBlend::Tint;

// Every pair of source and frame alpha, with random colours: 65536 pixels, so that every vector
// path also meets whole blocks and a ragged tail.
struct Rows {
    std::vector<uint32_t> src, dst;
};
Rows EveryAlphaPair(uint32_t seed) {
    std::mt19937 random(seed);
    Rows rows;
    for (uint32_t sa = 0; sa < 256; ++sa)
        for (uint32_t da = 0; da < 256; ++da) {
            rows.src.push_back((random() & 0xffffff) | sa << 24);
            rows.dst.push_back((random() & 0xffffff) | da << 24);
        }
    return rows;
}

// Runs of clear, opaque and mixed pixels of every length up to 40, at every offset: the blocks a
// vector path skips or copies whole, and the ones it must blend.
Rows Runs(uint32_t seed) {
    std::mt19937 random(seed);
    Rows rows;
    for (int kind = 0; kind < 3; ++kind)
        for (int length = 1; length <= 40; ++length)
            for (int i = 0; i < length; ++i) {
                uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xff;
                rows.src.push_back((random() & 0xffffff) | a << 24);
                rows.dst.push_back(static_cast<uint32_t>(random()));
            }
    return rows;
}

const Tint kTints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {200, 40, 90, 255},
                       {17, 250, 3, 77},     {255, 255, 255, 0},   {0, 0, 0, 255},
                       {255, 255, 255, 1},   {128, 128, 128, 254}};

class PixelBlendPaths : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override {
        if (!PixelBlend::Supported(GetParam())) GTEST_SKIP() << "not on this processor";
        before = PixelBlend::Active();
        ASSERT_TRUE(PixelBlend::Use(GetParam()));
    }
    void TearDown() override { PixelBlend::Use(before); }
    Path before = Path::Scalar;
};

TEST_P(PixelBlendPaths, MatchTheScalarCodeToTheBit) {
    for (const Rows& rows : {EveryAlphaPair(1), Runs(2)}) {
        // Every start and length, so that unaligned heads and every tail are met.
        for (int from : {0, 1, 3, 5}) {
            const int n = static_cast<int>(rows.src.size()) - from;
            std::vector<uint32_t> want = rows.dst, got = rows.dst;
            PixelBlend::OverScalar(rows.src.data() + from, want.data() + from, n);
            PixelBlend::Over(rows.src.data() + from, got.data() + from, n);
            ASSERT_EQ(got, want) << "untinted, from " << from;
            for (Tint t : kTints) {
                want = rows.dst;
                got = rows.dst;
                PixelBlend::OverTintedScalar(rows.src.data() + from, want.data() + from, n, t);
                PixelBlend::OverTinted(rows.src.data() + from, got.data() + from, n, t);
                ASSERT_EQ(got, want) << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b)
                                     << "," << int(t.a) << " from " << from;
            }
        }
    }
}

// A sprite's rim: rows of a few pixels, each a call of its own. The pixels past the end of the
// row are never touched.
TEST_P(PixelBlendPaths, ShortRowsStopAtTheirEnd) {
    Rows rows = EveryAlphaPair(4);
    for (int n = 0; n <= 40; ++n)
        for (int at = 0; at + 48 <= 65536; at += 4093) {
            std::vector<uint32_t> want(rows.dst.begin() + at, rows.dst.begin() + at + 48);
            std::vector<uint32_t> got = want;
            const uint32_t* src = rows.src.data() + at;
            PixelBlend::OverScalar(src, want.data(), n);
            PixelBlend::Over(src, got.data(), n);
            ASSERT_EQ(got, want) << "untinted, " << n << " pixels at " << at;
            for (Tint t : kTints) {
                want.assign(rows.dst.begin() + at, rows.dst.begin() + at + 48);
                got = want;
                PixelBlend::OverTintedScalar(src, want.data(), n, t);
                PixelBlend::OverTinted(src, got.data(), n, t);
                ASSERT_EQ(got, want) << "tinted, " << n << " pixels at " << at;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(All, PixelBlendPaths,
                         ::testing::Values(Path::Scalar, Path::Sse2, Path::Avx2, Path::Avx512),
                         [](const auto& info) { return std::string(PixelBlend::Name(info.param)); });

// The scalar code is SDL's own arithmetic: a software blit of the same pixels, untinted and
// under a colour and alpha modulation, lands on the same bits.
TEST(PixelBlend, ScalarCodeIsWhatSdlBlitsWith) {
    Rows rows = EveryAlphaPair(3);
    auto surface = [](std::vector<uint32_t>& pixels) {
        return SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 256, 256, 32, 256 * 4,
                                                  SDL_PIXELFORMAT_RGBA32);
    };
    for (Tint t : kTints) {
        std::vector<uint32_t> src = rows.src, sdlOut = rows.dst, ours = rows.dst;
        SDL_Surface* s = surface(src);
        SDL_Surface* d = surface(sdlOut);
        ASSERT_TRUE(s && d) << SDL_GetError();
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceColorMod(s, t.r, t.g, t.b);
        SDL_SetSurfaceAlphaMod(s, t.a);
        ASSERT_EQ(SDL_BlitSurface(s, nullptr, d, nullptr), 0) << SDL_GetError();
        SDL_FreeSurface(s);
        SDL_FreeSurface(d);
        bool tinted = t.r != 255 || t.g != 255 || t.b != 255 || t.a != 255;
        if (tinted)
            PixelBlend::OverTintedScalar(rows.src.data(), ours.data(), 65536, t);
        else
            PixelBlend::OverScalar(rows.src.data(), ours.data(), 65536);
        EXPECT_EQ(ours, sdlOut) << "tint " << int(t.r) << "," << int(t.g) << "," << int(t.b)
                                << "," << int(t.a);
    }
}

}  // namespace
}  // namespace engine
