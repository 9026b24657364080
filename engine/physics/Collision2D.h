#pragma once
// What a solid contact tells both objects when it begins.
#include "core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct Collision2D {
    Collider2D* collider = nullptr;       // the other shape
    Collider2D* otherCollider = nullptr;  // this object's own shape
    GameObject* gameObject = nullptr;     // the other object
    Rigidbody2D* rigidbody = nullptr;     // the other body, if it has one
    Vector2 point;
    Vector2 normal;
};

}  // namespace engine
