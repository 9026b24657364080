#pragma once
// A round body that is swept rather than simulated: each fixed step it moves along its velocity,
// bouncing exactly off the static and kinematic solids in its way, and keeps its speed. It is its
// own shape (no Rigidbody2D beside it) and never touches other dynamic bodies or other swept
// circles, so thousands of them cost little more than their casts. Contacts and trigger overlaps
// are delivered after the step like any other body's. Ray casts do not see swept circles.
#include <vector>

#include "core/Ref.h"
#include "physics/Collider2D.h"
#include "physics/Rigidbody2D.h"

namespace engine {

class SweepWorld;

class SweptCircle2D : public Collider2D {
public:
    // Read, with the object's scale, when the circle is enabled.
    float radius = 0.5f;
    // The flattest a circle may leave a bounce, in degrees from the horizontal (0: any angle).
    // The tilt keeps the sense of its vertical motion.
    float minBounceAngle = 0;
    // Bounces resolved within one step; the rest of a step spent in a tight spot is dropped.
    int maxHitsPerStep = 4;

    // The speed set by the last SetVelocity or force is the speed every bounce leaves at.
    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    // Density times area, as a Box2D circle of the same size would weigh.
    float mass() const;
    void AddForce(Vector2 force, ForceMode mode);
    // The force is given in the object's own frame (rotated with it).
    void AddRelativeForce(Vector2 force, ForceMode mode);
    // The radius in world units (scaled with the object).
    float WorldRadius() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    b2Fixture* CreateFixture(b2Body*, Vector2) override { return nullptr; }

private:
    friend class SweepWorld;
    void Unregister();
    // While it is registered its velocity lives in its world's arrays, at `slot`; these hold it
    // otherwise.
    Vector2 linearVelocity;
    float speed = 0;
    SweepWorld* world = nullptr;
    int slot = -1;
    // The triggers it overlapped at the end of the last step, in their order of registration.
    std::vector<Ref<Collider2D>> touching;
};

}  // namespace engine
