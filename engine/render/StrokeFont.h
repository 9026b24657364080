#pragma once
// Digits, "x" and "+" drawn as round-ended strokes, so that generated art can carry a number
// without a font file. Other characters are skipped as blanks.
#include <string>

#include "render/ArtShapes.h"

namespace engine {

class StrokeFont {
public:
    // Signed distance (pixels) to `text` centred on `center`, digits `height` pixels tall, strokes
    // `stroke` pixels wide.
    static float Distance(const std::string& text, Vector2 p, Vector2 center, float height,
                          float stroke);
    // Width of `text` in units of the digit height, spacing included, so callers can fit it.
    static float Width(const std::string& text);
};

}  // namespace engine
