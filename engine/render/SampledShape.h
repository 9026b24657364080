#pragma once
// A costly shape sampled once at every pixel centre and read back by later fills, whole-pixel
// offsets included (drop shadows). Exact within kExact pixels of the edge; farther away it keeps
// only a bound on the distance, which is all coverage and soft edges ever look at. Needs a true
// distance (changing by at most one pixel per pixel moved). Outside the canvas it reads as far
// outside the shape.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ArtShapes.h"

namespace engine::art {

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

}  // namespace engine::art
