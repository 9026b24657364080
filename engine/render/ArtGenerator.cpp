/*
 * Paints white images by giving ArtCanvas a signed distance per shape and reading the canvas back
 * in 8 bits. Sizes are clamped before any geometry is derived from them, and RoundedPanel must use
 * the same border as RoundedPanelBorder, since callers slice one with the other.
 */
#include "ArtGenerator.h"

#include <algorithm>
#include <cmath>

#include "ArtCanvas.h"

namespace engine {

using namespace art;

namespace {
const Color kWhite{1, 1, 1, 1};
}  // namespace

Image ArtGenerator::Circle(int size) {
    size = std::clamp(size, 2, 512);
    ArtCanvas cv(size, size);
    const float r = size * 0.5f;
    // The fade lies half on each side of the edge and must end inside the image: at size 64 it
    // runs from about 18.6 to 31.4 pixels, with r at 32.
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
    // Half the thickness, measured from the band's centre line; the outer edge lands at r - 1,
    // which leaves room for anti-aliasing.
    const float band = std::clamp(thickness, 1.f, r - 1.f) * 0.5f;
    cv.Fill([=](V p) { return std::fabs(art::Circle(p, {r, r}, r - 1.f - band)) - band; }, kWhite);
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
            // Subtracting the value at t = 1 and rescaling brings alpha to exactly 0 at the rim,
            // so no edge shows.
            float a = (std::exp(-4.f * t * t) - floor) / (1.f - floor);
            return Color{1, 1, 1, Clamp01(a)};
        });
    return cv.ToImage();
}

SliceBorder ArtGenerator::RoundedPanelBorder(int cornerRadius) {
    float b = static_cast<float>(std::clamp(cornerRadius, 1, 128) + 2);
    return {b, b, b, b};
}

Image ArtGenerator::RoundedPanel(int cornerRadius, int outline) {
    cornerRadius = std::clamp(cornerRadius, 1, 128);
    const int border = cornerRadius + 2;
    // Radius 8 gives border 10 and size 24, so 4 pixels stay in the middle to stretch.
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

}  // namespace engine
