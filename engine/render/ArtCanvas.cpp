/*
 * Accumulates drawing in floating-point RGBA with colour premultiplied by alpha, then converts it
 * to an 8-bit image with straight alpha. Blend and Scale edit single pixels and leave bounds to
 * the caller. ToImage divides the alpha back out and spreads colour into the transparent
 * surroundings, so that filtering at an edge does not pull in black.
 */
#include "render/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

ArtCanvas::ArtCanvas(int width, int height)
    : w(std::max(width, 0)), h(std::max(height, 0)), px(static_cast<size_t>(w) * h * 4, 0.f) {}

// Lays the colour over what is there. Opaque red at coverage 0.5 on an empty pixel stores (0.5, 0,
// 0, 0.5), which ToImage turns into full red with alpha 128.
void ArtCanvas::Blend(int x, int y, Color c, float coverage) {
    float a = Clamp01(c.a) * coverage;
    if (a <= 0.f) return;
    float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
    float k = 1.f - a;
    d[0] = Clamp01(c.r) * a + d[0] * k;
    d[1] = Clamp01(c.g) * a + d[1] * k;
    d[2] = Clamp01(c.b) * a + d[2] * k;
    d[3] = a + d[3] * k;
}

void ArtCanvas::Scale(int x, int y, float k) {
    float* d = &px[(static_cast<size_t>(y) * w + x) * 4];
    // Scaling all four channels together fades the pixel without changing its colour.
    for (int i = 0; i < 4; ++i) d[i] *= k;
}

Image ArtCanvas::ToImage() const {
    Image image;
    image.w = w;
    image.h = h;
    const size_t n = static_cast<size_t>(w) * h;
    auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f); };
    std::vector<float> rgb(n * 3, 0.f);
    std::vector<uint8_t> alpha(n, 0);
    std::vector<char> known(n, 0);
    std::vector<size_t> fresh;  // pixels whose colour became known in the last round
    for (size_t i = 0; i < n; ++i) {
        float a = px[i * 4 + 3];
        alpha[i] = byte(a);
        // Alpha that rounds to 0 counts as transparent, which also keeps the division below away
        // from zero.
        if (alpha[i] == 0) continue;
        for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = Clamp01(px[i * 4 + k] / a);
        known[i] = 1;
        fresh.push_back(i);
    }
    // Grow the known colours outward a few pixels, which covers every texel a filter can reach.
    // Each round only looks around the pixels the last round settled.
    std::vector<size_t> candidates;
    for (int round = 0; round < 3 && !fresh.empty(); ++round) {
        candidates.clear();
        for (size_t i : fresh) {
            int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    size_t j = static_cast<size_t>(ny) * w + nx;
                    if (!known[j]) {
                        // 0 is unknown, 1 settled, 2 queued. The mark keeps a pixel with several
                        // settled neighbours from being queued twice.
                        known[j] = 2;  // queued this round
                        candidates.push_back(j);
                    }
                }
        }
        for (size_t i : candidates) {
            int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
            float sum[3] = {0, 0, 0};
            int count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    size_t j = static_cast<size_t>(ny) * w + nx;
                    // Pixels queued in this round are left out, so the result does not depend on
                    // the order of visits. `count` is at least 1, because a settled neighbour is
                    // what queued this pixel.
                    if (known[j] != 1) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += rgb[j * 3 + k];
                    ++count;
                }
            for (int k = 0; k < 3; ++k) rgb[i * 3 + k] = sum[k] / static_cast<float>(count);
        }
        for (size_t i : candidates) known[i] = 1;
        fresh.swap(candidates);
    }
    image.rgba.resize(n);
    // Grown pixels receive a colour but keep alpha 0, so they stay invisible.
    for (size_t i = 0; i < n; ++i)
        image.rgba[i] =
            PackRgba(byte(rgb[i * 3]), byte(rgb[i * 3 + 1]), byte(rgb[i * 3 + 2]), alpha[i]);
    return image;
}

}  // namespace engine
