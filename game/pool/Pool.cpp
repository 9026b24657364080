/*
 * Keeps the copies of one prefab in two lists: Spawn moves a copy from inactive to active, or
 * makes one when none is idle, and Despawn moves it back. StartStep registers the pool with
 * PoolManager and preloads, and has to wait until prefab is set. Copies get OnSpawn and OnDespawn
 * messages, so they can reset themselves between uses.
 */
#include "Pool.h"

#include <algorithm>
#include <cstdio>

#include "Log.h"
#include "PoolManager.h"
#include "Time.h"

using namespace engine;

void Pool::Start() {
    // The pool's own start step; CreatePool runs it again once the template is set.
    if (!started) StartStep();
}

void Pool::StartStep() {
    // started stays false here, so a later call can still do the work.
    if (!prefab) return;
    started = true;
    PoolManager::Add(this);
    PreLoad();
}

GameObject* Pool::MakeCopy(Vector3 position, float rotation) {
    GameObject* copy = Instantiate(prefab, position, rotation, gameObject);
    if (copy) Rename(copy);
    return copy;
}

void Pool::PreLoad() {
    if (!prefab) {
        Log::Warning("Prefab in pool empty! No Preload happening. Please check references.");
        return;
    }
    while (totalCount() < preLoad) {
        GameObject* copy = MakeCopy({}, 0);
        // Without this return a prefab that cannot be copied would keep the loop running forever,
        // as totalCount would not grow.
        if (!copy) return;
        copy->SetActive(false);
        inactive.push_back(copy);
    }
}

GameObject* Pool::Spawn(Vector3 position, float rotation) {
    GameObject* copy = nullptr;
    // The copy idle longest is taken first. The limit bars new copies only: with maxCount 3, three
    // active and none idle, the result is null.
    if (!inactive.empty()) {
        copy = inactive.front();
        inactive.erase(inactive.begin());
    } else if (limit && static_cast<int>(active.size()) >= maxCount) {
        return nullptr;
    } else {
        // Made where it is wanted: a copy wakes active, and an effect bursts as it wakes.
        copy = MakeCopy(position, rotation);
        if (!copy) return nullptr;
    }
    copy->transform.SetPosition(position);
    copy->transform.SetRotation(rotation);
    if (copy->transform.parent() != gameObject) copy->transform.SetParent(gameObject);
    // Listed before it wakes, so that a Despawn called while it wakes or handles OnSpawn finds it.
    active.push_back(copy);
    copy->SetActive(true);
    copy->SendMessageToAll("OnSpawn");
    return copy;
}

void Pool::Despawn(GameObject* instance) {
    auto it = std::find(active.begin(), active.end(), instance);
    // A second Despawn of the same copy ends here, so it cannot enter inactive twice.
    if (it == active.end()) {
        Log::Warning("Can't despawn - Instance not found: " + (instance ? instance->name : "null") +
                     " in Pool " + gameObject->name);
        return;
    }
    if (instance->transform.parent() != gameObject) instance->transform.SetParent(gameObject);
    active.erase(it);
    inactive.push_back(instance);
    instance->SendMessageToAll("OnDespawn");
    instance->SetActive(false);
}

void Pool::Despawn(GameObject* instance, float time) {
    StartCoroutine(DespawnLater(PoolTimeObject{Ref<GameObject>(instance), time}));
}

Routine Pool::DespawnLater(PoolTimeObject pending) {
    // The wait also ends early if the copy is destroyed or deactivated; the small tolerance keeps
    // rounding from costing an extra frame.
    double end = Time::timeAsDouble() + pending.time;
    while (pending.instance && pending.instance->activeInHierarchy() &&
           Time::timeAsDouble() < end - 1e-6)
        co_await NextFrame();
    // A copy that came back to the pool in the meantime is left alone.
    if (GameObject* o = pending.instance.Get(); o && o->activeInHierarchy()) Despawn(o);
}

void Pool::DestroyUnused(bool limitToPreLoad) {
    // A negative preLoad would turn into a huge size_t. With preLoad 50 and 60 idle, 10 are
    // destroyed, however many are active.
    size_t keep = limitToPreLoad ? static_cast<size_t>(std::max(preLoad, 0)) : 0;
    while (inactive.size() > keep) {
        engine::Destroy(inactive.back());
        inactive.pop_back();
    }
}

void Pool::DestroyCount(int count) {
    // Asking for 8 with 5 idle destroys 5; a negative count destroys none.
    if (count > static_cast<int>(inactive.size())) {
        Log::Warning("Destroy Count value: " + std::to_string(count) +
                     " is greater than inactive Count: " + std::to_string(inactive.size()) +
                     ". Destroying all available inactive objects of type: " +
                     (prefab ? prefab->name : std::string()) +
                     ". Use DestroyUnused(false) instead to achieve the same.");
        DestroyUnused(false);
        return;
    }
    for (int i = 0; i < count; ++i) {
        engine::Destroy(inactive.back());
        inactive.pop_back();
    }
}

void Pool::Rename(GameObject* instance) {
    char number[16];
    // The copy is in neither list yet, hence the + 1: the first one ends in 001.
    std::snprintf(number, sizeof number, "%03d", totalCount() + 1);
    instance->name += number;
}

// Idle copies do not count: the answer is whether the copy is in use.
bool Pool::Contains(const GameObject* instance) const {
    return std::find(active.begin(), active.end(), instance) != active.end();
}

void Pool::OnDestroy() {
    active.clear();
    inactive.clear();
}

void Pool::Fields(FieldVisitor& v) {
    v.Field("preLoad", preLoad);
    v.Field("limit", limit);
    v.Field("maxCount", maxCount);
    v.Count("totalCount", static_cast<size_t>(totalCount()));
    v.Count("active", active.size());
    v.Count("inactive", inactive.size());
}
