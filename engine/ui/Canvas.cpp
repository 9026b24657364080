#include "ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "input/Screen.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
long nextSerial = 0;
}  // namespace

Canvas::Canvas() : serial(nextSerial++) {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (!(w > 0) || !(h > 0) || !(referenceResolution.x > 0) || !(referenceResolution.y > 0))
        return 1;
    // Blending the logarithms keeps a half-way match fair: a screen twice as wide and half as
    // tall as the reference comes out at scale 1, not at 1.25.
    float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    float s = std::exp2(Lerp(logW, logH, Clamp01(matchWidthOrHeight)));
    return s > 0 ? s : 1;
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

}  // namespace engine
