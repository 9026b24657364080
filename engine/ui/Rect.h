#pragma once
// An axis-aligned rectangle: a corner (x, y) and a size. Which corner depends on who hands it out:
// RectTransform::rect() is relative to the pivot with y up, CanvasRect() and screen rects have
// their origin at the top left with y down.
#include "core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Half-open on the far edges, so a point on the border of two neighbours hits only one.
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
