#pragma once
// An image asset: pixels in memory plus how it maps to the world. Sprites are made once (by the
// game's art generator) and shared; renderers point at them and never own them.
#include <string>

#include "render/RenderTypes.h"

namespace engine {

struct Sprite {
    std::string name;
    Image image;
    float pixelsPerUnit = 100;
    SliceBorder border;  // for sliced UI images
    Vector2 WorldSize() const { return {image.w / pixelsPerUnit, image.h / pixelsPerUnit}; }
};

}  // namespace engine
