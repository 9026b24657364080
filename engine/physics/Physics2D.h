#pragma once
// Scene-wide physics queries and settings: ray casts with a layer mask and the collision matrix.
#include "core/Math.h"

namespace engine {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // The closest collider (solid or trigger) on the layers of `layerMask` along the ray in the
    // active scene, or an empty hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance,
                                unsigned layerMask);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that objects on `layer` touch.
    static unsigned CollisionMask(int layer);
    static void ResetCollisionMatrix();
};

}  // namespace engine
