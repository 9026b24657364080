/*
 * SetRoket launches the rocket and starts the timer that returns it to its pool; on the way,
 * blocks whose triggers it enters are destroyed.
 */
#include "play/Roket.h"

#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "play/BlockBase.h"
#include "pool/PoolManager.h"

using namespace engine;

void Roket::SetRoket() {
    if (!rb) rb = gameObject->GetComponent<Rigidbody2D>();
    isDestory = false;
    if (rb) {
        // A reused copy may still be moving, and the impulse would add to that speed.
        rb->SetVelocity({0, 0});
        rb->AddRelativeForce({0, 18.f}, ForceMode::Impulse);
    }
    StartCoroutine(TimerCo());
}

Routine Roket::TimerCo() {
    co_await Wait(3.0);
    if (!isDestory) {
        isDestory = true;
        PoolManager::Despawn(gameObject, 0);
    }
}

void Roket::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject->CompareTag("Block")) return;
    if (BlockBase* cell = other->gameObject->GetComponent<BlockBase>()) cell->Destory();
}
