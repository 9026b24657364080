#pragma once
// Plain value types of the drawing layer. Nothing here knows SDL, so scene code can include it
// freely; colours and vectors are the engine's own (Math.h).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Math.h"

namespace engine {

// A texture made by a Painter; 0 means none. Ids are never reused within one Painter.
using TextureId = int;

// An RGBA image in memory: `rgba` holds w*h pixels, row by row from the top, each pixel the
// bytes R, G, B, A in memory order with straight (not premultiplied) alpha.
struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;

    bool Empty() const { return w <= 0 || h <= 0; }
    uint32_t At(int x, int y) const { return rgba[static_cast<size_t>(y) * w + x]; }
};

// Packs and unpacks one pixel so that its bytes in memory read R, G, B, A on any byte order.
inline uint32_t PackRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t pixel;
    std::memcpy(&pixel, bytes, 4);
    return pixel;
}
struct Rgba8 {
    uint8_t r, g, b, a;
};
inline Rgba8 UnpackRgba(uint32_t pixel) {
    Rgba8 c;
    std::memcpy(&c, &pixel, 4);
    return c;
}

// Widths of the fixed edges of a 9-slice image, in texture pixels.
struct SliceBorder {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// How a filled image grows with its fill amount: Horizontal from the left edge, Vertical from
// the bottom edge, Radial360 clockwise from twelve o'clock about the centre.
enum class FillMethod { Horizontal, Vertical, Radial360 };

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// What the text cache holds and how often it had to lay out or rasterise text, so that tests
// and benchmarks can see that steady frames hit the cache.
struct TextCacheStats {
    size_t entries = 0;   // cached layouts (one per distinct string, size and wrap width)
    size_t capacity = 0;  // least recently used layouts beyond this are dropped
    long layouts = 0;     // cache misses: layouts built since the painter was made
    long rasterised = 0;  // text textures rendered since the painter was made
};

}  // namespace engine
