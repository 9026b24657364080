#pragma once
// A small float canvas that our procedural art is painted on: shapes come as signed distance
// functions, paints as colour functions of the position, both in pixels with (0, 0) at the top
// left corner of the top left pixel. Compositing is premultiplied "over", so layers stack the
// way they do in any paint program.
#include <vector>

#include "render/ArtShapes.h"
#include "render/RenderTypes.h"

namespace engine {

class ArtCanvas {
public:
    ArtCanvas(int width, int height);

    int Width() const { return w; }
    int Height() const { return h; }

    // Paints `paint(p)` where `sdf(p)` < 0; the edge fades over `soft` pixels (1 = crisp
    // anti-aliasing, more for soft shadows and glows).
    template <class Sdf, class Paint>
    void Fill(Sdf&& sdf, Paint&& paint, float soft = 1.f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                art::V p{x + 0.5f, y + 0.5f};
                float coverage = Clamp01(0.5f - sdf(p) / soft);
                if (coverage <= 0.f) continue;
                // A smoothed ramp reads as a blur where the edge is wide.
                if (soft > 1.f) coverage = coverage * coverage * (3.f - 2.f * coverage);
                Blend(x, y, paint(p), coverage);
            }
    }
    template <class Sdf>
    void Fill(Sdf&& sdf, Color color, float soft = 1.f) {
        Fill(
            sdf, [color](art::V) { return color; }, soft);
    }
    // Removes what lies inside the shape (cut-outs through several layers).
    template <class Sdf>
    void Erase(Sdf&& sdf, float soft = 1.f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float coverage = Clamp01(0.5f - sdf(art::V{x + 0.5f, y + 0.5f}) / soft);
                if (coverage > 0.f) Scale(x, y, 1.f - coverage);
            }
    }

    // The canvas in 8 bits, straight alpha. Fully transparent pixels take the colour of their
    // neighbours, so linear filtering at the edges does not pull in a dark fringe.
    Image ToImage() const;

private:
    void Blend(int x, int y, Color c, float coverage);
    void Scale(int x, int y, float k);

    int w, h;
    std::vector<float> px;  // premultiplied r, g, b, a per pixel
};

}  // namespace engine
