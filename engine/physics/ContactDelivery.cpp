/*
 * Delivers one contact to both sides: components on a's object hear first, then, if both colliders
 * are still alive, those on b's object. The active flag is read again before each call, so a hook
 * that deactivates its object silences the components after it.
 */
#include "physics/internal/ContactDelivery.h"

#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"

namespace engine {

void DeliverCollision(Collider2D* a, Collider2D* b, Vector2 point, Vector2 normal) {
    GameObject* ga = a->gameObject;
    GameObject* gb = b->gameObject;
    Collision2D ca{b, a, gb, b->attachedRigidbody(), point, normal};
    for (size_t k = 0; k < ga->Components().size(); ++k)
        if (ga->activeInHierarchy()) ga->Components()[k]->OnCollisionEnter2D(ca);
    if (!a->IsAlive() || !b->IsAlive()) return;
    // The second object sees the contact from its own side: the colliders swap roles and the
    // normal flips, so (0, 1) becomes (0, -1).
    Collision2D cb{a, b, ga, a->attachedRigidbody(), point, -normal};
    for (size_t k = 0; k < gb->Components().size(); ++k)
        if (gb->activeInHierarchy()) gb->Components()[k]->OnCollisionEnter2D(cb);
}

void DeliverTrigger(Collider2D* a, Collider2D* b, TriggerHook hook) {
    GameObject* ga = a->gameObject;
    GameObject* gb = b->gameObject;
    for (size_t k = 0; k < ga->Components().size(); ++k)
        if (ga->activeInHierarchy()) (ga->Components()[k].get()->*hook)(b);
    if (!a->IsAlive() || !b->IsAlive()) return;
    for (size_t k = 0; k < gb->Components().size(); ++k)
        if (gb->activeInHierarchy()) (gb->Components()[k].get()->*hook)(a);
}

}  // namespace engine
