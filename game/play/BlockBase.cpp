/*
 * Shared life cycle of a cell: filling it with health, passing on hits from objects tagged Ball,
 * and taking it off the field. Subclasses supply the damage through InDamage; isDestory, cleared
 * by SetData, blocks hits and a second removal.
 */
#include "play/BlockBase.h"

#include <algorithm>

#include "core/GameObject.h"
#include "frame/PlayManager.h"
#include "frame/Utility.h"
#include "play/BlockGroup.h"
#include "play/CtrPool.h"
#include "pool/PoolManager.h"

using namespace engine;

void BlockBase::SetData(int health) {
    isDestory = false;
    // SetData stores health only for cells with a label; without one blockHealth stays as it was.
    if (textHealht) {
        textHealht->text = Utility::ChangeThousandsSeparator(health);
        blockHealth = health;
    }
}

void BlockBase::InDamage(const Collision2D&) {}

void BlockBase::OnCollisionEnter2D(const Collision2D& collision) {
    if (isDestory || !collision.gameObject || !collision.gameObject->CompareTag("Ball")) return;
    InDamage(collision);
}

void BlockBase::Destory() {
    if (isDestory) return;
    isDestory = true;
    if (!isBall) {
        if (CtrPool* pool = CtrPool::instance()) {
            if (GameObject* fx = PoolManager::Spawn(pool->pFxBlockBoom, transform().position(), 0))
                PoolManager::Despawn(fx, 1.f);
        }
        if (PlayManager* pm = PlayManager::Instance()) pm->countBreakeBrick += 1;
    }
    Reset();
    // Leaving the row's list is what lets the row and the all-clear check see the cell as gone.
    if (BlockGroup* g = blockGroup.Get()) {
        auto& cells = g->blockBases;
        cells.erase(std::remove(cells.begin(), cells.end(), this), cells.end());
    }
    PoolManager::Despawn(gameObject, 0);
}

void BlockBase::Fields(FieldVisitor& v) {
    v.Field("blockHealth", blockHealth);
    v.Field("isBall", isBall);
    v.Field("isDestory", isDestory);
}
