#pragma once
// Hands one contact to both objects' components, the first object first: every component of an
// object hears it while the object stays active, and the second object hears it only if neither
// shape was destroyed by the first one's handlers. Used by the physics world and the swept
// circles alike, after their steps.
#include "core/Math.h"

namespace engine {

class Collider2D;
class Component;

using TriggerHook = void (Component::*)(Collider2D*);

// A solid contact; `normal` points from a's shape to b's. Each side is told the other's attached
// Rigidbody2D, if it has one (a swept circle has none: it is its own body).
void DeliverCollision(Collider2D* a, Collider2D* b, Vector2 point, Vector2 normal);
// A trigger contact: OnTriggerEnter2D or OnTriggerStay2D.
void DeliverTrigger(Collider2D* a, Collider2D* b, TriggerHook hook);

}  // namespace engine
