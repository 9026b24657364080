#pragma once
// An orthographic camera looking down the z axis; its orthographic size is half the visible height
// in world units. The camera tagged "MainCamera" (or the first one) draws the world.
#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};

    static Camera* main();
    // Screen pixels (origin top left) to a world point, and back.
    Vector2 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector2 world) const;
    float PixelsPerUnit() const;

    void Fields(FieldVisitor& v) override { v.Field("orthographicSize", orthographicSize); }
};

}  // namespace engine
