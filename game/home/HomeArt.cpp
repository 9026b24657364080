/*
 * Pictures are computed pixel by pixel here, with no image files. The glyphs combine distance
 * shapes on a 128 by 128 ArtCanvas and are filled in white so that a tint can colour them, while
 * Tilted resamples a ready sprite at an angle. Both hand GameArt::Drawn a name and a function that
 * makes the image, so a name must tell apart any two pictures that differ. TiltedSize gives the
 * measure Tilted draws to, and a caller needs it to place the result unscaled.
 */
#include "home/HomeArt.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/GameArt.h"
#include "progress/ProfileIcons.h"
#include "progress/ProgressArt.h"
#include "render/ArtCanvas.h"

using namespace engine;
using namespace engine::art;

namespace HomeArt {

const Sprite* ProfileIcon(int number) {
    return ProfileIcons::Picture(number);
}

const Sprite* Person() {
    return GameArt::Drawn("person", [] {
        ArtCanvas cv(128, 128);
        cv.Fill(
            [](V p) {
                // The head ends at y 66 and the shoulders begin at 72, which leaves a gap of six
                // between them. The half plane cuts the body flat at 108, just above the ellipse's
                // middle.
                float head = Circle(p, {64, 44}, 22);
                float body = Intersect(Ellipse(p, {64, 112}, {42, 40}), p.y - 108.f);
                return Union(head, Subtract(body, Circle(p, {64, 44}, 28)));
            },
            Color{1, 1, 1, 1});
        return cv.ToImage();
    });
}

const Sprite* Pencil() {
    return GameArt::Drawn("pencil", [] {
        ArtCanvas cv(128, 128);
        // Drawn upright about the centre, then laid at 45 degrees, tip down to the left.
        auto upright = [](V p) {
            float body = engine::art::Box(p, {64, 52}, {13, 34}, 3);
            float tip = Polygon(p, {{51, 88}, {77, 88}, {64, 114}});
            float cap = engine::art::Box(p, {64, 14}, {13, 8}, 5);
            return Union(Union(body, tip), cap);
        };
        // Turning the sample point, not the shape, lets the pencil be described upright. The
        // erased band below needs the same turn, or it would cut across at the wrong angle.
        cv.Fill([&](V p) { return upright(Turn(p, {64, 64}, -45)); }, Color{1, 1, 1, 1});
        // The band between the cap and the body, cut out so the glyph reads as a pencil.
        cv.Erase([](V p) {
            V q = Turn(p, {64, 64}, -45);
            // Two wider than the pencil on either side, so the cut runs clean through both edges.
            return engine::art::Box(q, {64, 25}, {15, 2.5f});
        });
        return cv.ToImage();
    });
}

const Sprite* Ring() {
    return ProgressArt::Ring();
}

Vector2 TiltedSize(Vector2 size, float degrees) {
    // The absolute values make a turn to either side need the same room. A 200 by 125 picture at
    // 14 or -14 degrees gives 224.3 by 169.7, rounded up and widened to 227 by 172, so a clear
    // margin remains round the soft edge.
    float a = degrees * 3.14159265f / 180.f, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    return {std::ceil(size.x * c + size.y * s) + 2, std::ceil(size.x * s + size.y * c) + 2};
}

const Sprite* Tilted(const Sprite* source, Vector2 size, float degrees) {
    if (!source) return nullptr;
    // The name holds whole pixels and tenths of a degree, so sizes or angles that differ by less
    // can share one. Sources need names of their own for the same reason.
    std::string key = "tilted_" + source->name + "_" + std::to_string(static_cast<int>(size.x)) +
                      "x" + std::to_string(static_cast<int>(size.y)) + "_" +
                      std::to_string(static_cast<int>(std::lround(degrees * 10)));
    return GameArt::Drawn(key, [source, size, degrees] {
        const Image& in = source->image;
        Vector2 out = TiltedSize(size, degrees);
        Image image;
        image.w = static_cast<int>(out.x);
        image.h = static_cast<int>(out.y);
        image.rgba.assign(static_cast<size_t>(image.w) * image.h, PackRgba(0, 0, 0, 0));
        // An empty source still gives a clear picture of the full size.
        if (in.Empty()) return image;
        float a = degrees * 3.14159265f / 180.f, c = std::cos(a), s = std::sin(a);
        // Each pixel of the picture, turned back onto the upright stretched source (y runs
        // down, so a counter-clockwise turn on screen), sampled between its four texels with
        // premultiplied alpha, so the clear edge does not darken the rim.
        const float kx = static_cast<float>(in.w) / size.x, ky = static_cast<float>(in.h) / size.y;
        for (int y = 0; y < image.h; ++y)
            for (int x = 0; x < image.w; ++x) {
                float ox = static_cast<float>(x) + 0.5f - out.x * 0.5f,
                      oy = static_cast<float>(y) + 0.5f - out.y * 0.5f;
                float sx = (ox * c - oy * s + size.x * 0.5f) * kx - 0.5f;
                float sy = (ox * s + oy * c + size.y * 0.5f) * ky - 0.5f;
                // Floor, not a plain cast: -0.3 must give texel -1 with a fraction of 0.7, where a
                // cast would give texel 0 and a negative weight.
                int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
                float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
                float acc[4] = {0, 0, 0, 0};
                for (int j = 0; j < 2; ++j)
                    for (int i = 0; i < 2; ++i) {
                        int tx = x0 + i, ty = y0 + j;
                        // A texel outside the source counts as clear, which softens the turned
                        // edge.
                        if (tx < 0 || ty < 0 || tx >= in.w || ty >= in.h) continue;
                        float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
                        Rgba8 p = UnpackRgba(in.At(tx, ty));
                        float al = p.a / 255.f * w;
                        acc[0] += p.r * al;
                        acc[1] += p.g * al;
                        acc[2] += p.b * al;
                        acc[3] += al;
                    }
                // The pixel stays clear, and the division by alpha below never meets zero.
                if (acc[3] <= 0) continue;
                auto byte = [](float v) {
                    return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l));
                };
                // Dividing by the summed alpha undoes the premultiplying. One opaque texel of red
                // 200 at weight 0.5 sums to 100 and 0.5, and comes out as red 200 with alpha 128.
                image.rgba[static_cast<size_t>(y) * image.w + x] =
                    PackRgba(byte(acc[0] / acc[3]), byte(acc[1] / acc[3]), byte(acc[2] / acc[3]),
                             byte(acc[3] * 255));
            }
        return image;
    });
}

}  // namespace HomeArt
