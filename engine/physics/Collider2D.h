#pragma once
// A physics shape on a scene object. Without a Rigidbody2D on the same object it gets a static
// body of its own that follows the transform. Triggers report overlaps instead of bouncing.
#include "core/Component.h"
#include "core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset;
    float density = 1;
    float friction = 0.4f;
    float bounciness = 0;
    // With zero, even the shallowest bounce keeps its angle (balls need this).
    float restitutionThreshold = 1;

    // A disabled collider touches nothing and is not seen by ray casts.
    bool enabled() const { return isEnabled; }
    void SetEnabled(bool value);

    Rigidbody2D* attachedRigidbody() const { return rigidbody; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Fixture* Fixture() const { return fixture; }

protected:
    // Adds this collider's shape to `body`.
    virtual b2Fixture* CreateFixture(b2Body* body, Vector2 scale) = 0;
    void ApplyFilter();

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    friend class SweepWorld;
    void Build();
    void Teardown();
    bool isEnabled = true;
    Rigidbody2D* rigidbody = nullptr;
    b2Body* ownBody = nullptr;
    b2Fixture* fixture = nullptr;
    Vector3 lastPosition;
    float lastRotation = 0;
    bool placed = false;
    // Its grown copy in the swept circles' query world, and its place in the order of
    // registration (trigger overlaps are reported in that order).
    b2Body* mirror = nullptr;
    unsigned serial = 0;
};

}  // namespace engine
