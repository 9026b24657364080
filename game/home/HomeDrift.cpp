#include "home/HomeDrift.h"

#include <cmath>

#include "core/Time.h"

using namespace engine;

float HomeDrift::Swing::At(float t) const {
    // An ease in and out of a sine, there and back: half a cosine wave.
    float k = (1 - std::cos(3.14159265f * t / seconds)) * 0.5f;
    return from + (to - from) * k;
}

void HomeDrift::Update() {
    time += Time::deltaTime();
    Canvas* c = canvas.Get();
    const float unit = c && c->scaleFactor() > 0 ? 1 / c->scaleFactor() : 1;
    for (const Bob& b : bobs)
        if (RectTransform* rt = b.rect.Get()) {
            float pixels = std::round((b.y.At(time) - b.y.from) / unit);
            rt->anchoredPosition.y = b.y.from + pixels * unit;
        }
    if (Graphic* g = glow.Get())
        g->color.a = std::round(glowAlpha.At(time) * kAlphaSteps) / kAlphaSteps;
}
