#pragma once
// A rectangular physics shape (walls, bricks, sensors).
#include "physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};

protected:
    b2Fixture* CreateFixture(b2Body* body, Vector2 scale) override;
};

}  // namespace engine
