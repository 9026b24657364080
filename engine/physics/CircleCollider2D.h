#pragma once
// A round physics shape (balls, pickups).
#include "physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

protected:
    b2Fixture* CreateFixture(b2Body* body, Vector2 scale) override;
};

}  // namespace engine
