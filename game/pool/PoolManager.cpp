/*
 * Spawning looks a template up in the static Pools list and makes a pool on the first miss;
 * despawning goes the other way and asks the live pools in turn whether they hold the instance.
 * Both searches are linear, in registry order. An entry can outlive its pool, so lookups test the
 * reference and skip dead ones until Add sweeps them out. CreatePool does not write to Pools
 * itself, which is why Spawn looks the pool up again afterwards.
 */
#include "pool/PoolManager.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"
#include "pool/Pool.h"

using namespace engine;

std::vector<std::pair<const Template*, Ref<Pool>>> PoolManager::Pools;

namespace {
std::string NameOf(const Template* t) {
    return t ? t->name : std::string("null");
}

// Entries whose pool died with its scene (no PoolManager there to empty the registry).
void DropDead() {
    auto& p = PoolManager::Pools;
    p.erase(std::remove_if(p.begin(), p.end(), [](auto& e) { return !e.second; }), p.end());
}
}  // namespace

Pool* PoolManager::FindPool(const Template* prefab) {
    for (auto& [t, pool] : Pools)
        if (t == prefab && pool) return pool.Get();
    return nullptr;
}

void PoolManager::CreatePool(const Template* prefab, int preLoad, bool limit, int maxCount) {
    if (FindPool(prefab)) {
        Log::Error("Pool Manager already contains Pool for prefab: " + NameOf(prefab));
        return;
    }
    GameObject* holder = Engine::Get().ActiveScene()->CreateGameObject("Pool " + NameOf(prefab));
    Pool* pool = holder->AddComponent<Pool>();
    pool->StartStep();  // does nothing yet: the template is still empty
    // The fields must be in place before the second StartStep, which works from them.
    pool->prefab = prefab;
    pool->preLoad = preLoad;
    pool->limit = limit;
    pool->maxCount = maxCount;
    pool->StartStep();
}

GameObject* PoolManager::Spawn(const Template* prefab, Vector3 position, float rotation) {
    Pool* pool = FindPool(prefab);
    if (!pool) {
        Log::Info("Prefab not found in existing pool: " + NameOf(prefab) +
                  " New Pool has been created.");
        // A pool made on demand has no copies made ahead and no cap.
        CreatePool(prefab, 0, false, 0);
        pool = FindPool(prefab);
        if (!pool) return nullptr;
    }
    return pool->Spawn(position, rotation);
}

Pool* PoolManager::GetPool(const GameObject* instance) {
    for (auto& [t, pool] : Pools)
        if (pool && pool->Contains(instance)) return pool.Get();
    return nullptr;
}

void PoolManager::Despawn(GameObject* instance, float time) {
    Pool* pool = GetPool(instance);
    if (!pool) {
        Log::Error("PoolManager couldn't find Pool for instance: " +
                   (instance ? instance->name : "null"));
        return;
    }
    // Zero, the default, and negative times give the copy back at once.
    if (time > 0)
        pool->Despawn(instance, time);
    else
        pool->Despawn(instance);
}

void PoolManager::Add(Pool* pool) {
    if (!pool->prefab) {
        Log::Error("Prefab of pool: " + pool->gameObject->name +
                   " is empty! Can't add pool to Pools Dictionary.");
        return;
    }
    if (FindPool(pool->prefab)) {
        Log::Error("Pool with prefab " + NameOf(pool->prefab) +
                   " has already been added to Pools Dictionary.");
        return;
    }
    // FindPool passes over a dead entry for this template, so it is swept out before the new one
    // goes in; otherwise two entries would share the key.
    DropDead();
    Pools.emplace_back(pool->prefab, Ref<Pool>(pool));
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
    for (auto& [t, pool] : Pools)
        if (pool) pool->DestroyUnused(limitToPreLoad);
}

void PoolManager::DestroyPool(const Template* prefab) {
    Pool* pool = FindPool(prefab);
    if (!pool) {
        Log::Error("PoolManager couldn't find Pool for prefab to destroy: " + NameOf(prefab));
        return;
    }
    // The entry is erased in the same call, so the next Spawn of this template makes a fresh pool.
    engine::Destroy(pool->gameObject);
    Pools.erase(
        std::remove_if(Pools.begin(), Pools.end(), [prefab](auto& e) { return e.first == prefab; }),
        Pools.end());
}

void PoolManager::DestroyAllPools() {
    // The keys are copied first because DestroyPool erases from Pools, which would invalidate the
    // iterators of a loop over it.
    std::vector<const Template*> all;
    for (auto& [t, pool] : Pools) all.push_back(t);
    for (const Template* t : all) DestroyPool(t);
}

// The pool stays registered. The loop relies on Despawn taking the copy out of active each time,
// or it would not end.
void PoolManager::DeactivatePool(const Template* prefab) {
    Pool* pool = FindPool(prefab);
    if (!pool) {
        Log::Error("PoolManager couldn't find Pool for prefab to deactivate: " + NameOf(prefab));
        return;
    }
    // Every active copy goes back: a pool switched off should leave nothing in use.
    while (!pool->active.empty()) pool->Despawn(pool->active.back());
}

void PoolManager::OnDestroy() {
    // Pools is static, so this empties it for every caller; the pool objects are not destroyed
    // here.
    Pools.clear();
}
