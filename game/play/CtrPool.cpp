/*
 * Builds one pool per template when the component awakes, and finds the component itself through a
 * cached scene lookup.
 */
#include "play/CtrPool.h"

#include "play/Instance.h"
#include "pool/PoolManager.h"

using namespace engine;

Ref<CtrPool> CtrPool::_instance;
CtrPool* CtrPool::instance() {
    return LazyInstance(_instance);
}

// Each template pointer is read once here, so one assigned after Awake gets no pool from this
// code.
void CtrPool::Awake() {
    PoolManager::CreatePool(pBlockGroups, 10, false, 0);
    PoolManager::CreatePool(pComboEffect, 10, false, 0);
    PoolManager::CreatePool(pBlockDefault, 20, false, 0);
    PoolManager::CreatePool(pBlockAddBall, 8, false, 0);
    PoolManager::CreatePool(pFxBlockHit, 10, false, 0);
    PoolManager::CreatePool(pFxBlockBoom, 5, false, 0);
    PoolManager::CreatePool(pFxBallGet, 3, false, 0);
    PoolManager::CreatePool(pRoket, 1, true, 1);
}
