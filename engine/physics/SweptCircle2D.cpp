/*
 * Gives a swept circle its velocity, mass and forces, and registers it with the scene's sweep
 * world while enabled; forces end in SetVelocity, which writes the circle's own fields and, once
 * registered, the world's live copy.
 */
#include "physics/SweptCircle2D.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/PhysicsWorld.h"
#include "physics/internal/SweepWorld.h"

namespace engine {

Vector2 SweptCircle2D::velocity() const {
    return world ? world->VelocityOf(*this) : linearVelocity;
}

void SweptCircle2D::SetVelocity(Vector2 v) {
    linearVelocity = v;
    speed = v.Magnitude();
    if (world) world->SetVelocityOf(*this, v, speed);
}

// The larger axis wins, so the shape stays round: radius 0.5 at scale (2, -3) gives 1.5.
float SweptCircle2D::WorldRadius() const {
    Vector3 s = transform().lossyScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

float SweptCircle2D::mass() const {
    float r = WorldRadius();
    return density * 3.14159265f * r * r;
}

void SweptCircle2D::AddForce(Vector2 force, ForceMode mode) {
    float m = mass();
    if (m <= 0) return;
    Vector2 dv = force / m;
    // Force acts over one fixed step; any other mode changes velocity at once. With mass 2 and a
    // 0.02 step, a force of 6 adds 0.06, otherwise 3.
    if (mode == ForceMode::Force) dv = dv * Time::fixedDeltaTime();
    SetVelocity(velocity() + dv);
}

void SweptCircle2D::AddRelativeForce(Vector2 force, ForceMode mode) {
    AddForce(Rotate(force, transform().rotation()), mode);
}

void SweptCircle2D::OnEnable() {
    if (gameObject) gameObject->scene()->Module<PhysicsWorld>().Sweep().Add(this);
}

void SweptCircle2D::OnDisable() {
    Unregister();
}

void SweptCircle2D::OnDestroy() {
    Unregister();
}

void SweptCircle2D::Unregister() {
    // Remove clears `world`, so OnDestroy after OnDisable does nothing.
    if (!world || !gameObject) return;
    if (PhysicsWorld* w = gameObject->scene()->FindModule<PhysicsWorld>()) w->Sweep().Remove(this);
}

}  // namespace engine
