#pragma once
// The registry of every pool, keyed by template, and the operations the game spawns and despawns
// through. A PoolManager component stands in each scene that makes pools and empties the registry
// when the scene goes. Misuse is logged and the call carries on.
#include <utility>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Template.h"

class Pool;

class PoolManager : public engine::Component {
public:
    // Registry order is the order pools were added; a dead pool reads as absent.
    static std::vector<std::pair<const engine::Template*, engine::Ref<Pool>>> Pools;

    static void CreatePool(const engine::Template* prefab, int preLoad, bool limit, int maxCount);
    static engine::GameObject* Spawn(const engine::Template* prefab, engine::Vector3 position,
                                     float rotation = 0);
    static void Despawn(engine::GameObject* instance, float time = 0);
    static Pool* GetPool(const engine::GameObject* instance);
    static Pool* FindPool(const engine::Template* prefab);
    static void Add(Pool* pool);
    static void DestroyAllInactive(bool limitToPreLoad);
    static void DestroyPool(const engine::Template* prefab);
    static void DestroyAllPools();
    static void DeactivatePool(const engine::Template* prefab);

    void OnDestroy() override;
};
