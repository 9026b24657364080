#pragma once
// Rows of straight-alpha RGBA pixels (bytes R, G, B, A in memory order) blended over a frame with
// the very arithmetic of SDL's own software blitters, so that what is drawn here matches what SDL
// draws to the bit. The widest code the processor runs is chosen once (AVX-512, AVX2, SSE2, or
// plain code on other processors and in the browser); every path gives the same pixels.
#include <cstdint>
#include <string_view>

namespace engine::PixelBlend {

struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

// Untinted, as SDL's blitter for 32-bit pixels with alpha: each channel weighted and shifted
// down by 8, the frame's alpha counting the image's as opaque; a pixel of alpha 0 leaves the
// frame alone, one of alpha 255 replaces it.
void Over(const uint32_t* src, uint32_t* dst, int n);
// Tinted, as SDL's general blitter: each channel times the tint over 255, premultiplied by
// alpha, then blended, all over 255.
void OverTinted(const uint32_t* src, uint32_t* dst, int n, Tint tint);

// The code paths, for tests and benchmarks: a path the processor lacks is never chosen.
enum class Path { Scalar, Sse2, Avx2, Avx512 };
Path Active();
bool Supported(Path path);
// Makes `path` the one used from now on; false (and nothing changes) when it is not supported.
bool Use(Path path);
std::string_view Name(Path path);

// The plain per-pixel code every path is checked against.
void OverScalar(const uint32_t* src, uint32_t* dst, int n);
void OverTintedScalar(const uint32_t* src, uint32_t* dst, int n, Tint tint);

}  // namespace engine::PixelBlend
