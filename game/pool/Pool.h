#pragma once
// The pool of one template: ready copies kept deactivated under the pool's object and reused
// first in, first out, so play never creates or destroys objects once the pool is warm.
#include <string>
#include <vector>

#include "Component.h"
#include "GameObject.h"
#include "PoolTimeObject.h"
#include "Template.h"

class Pool : public engine::Component {
public:
    const engine::Template* prefab = nullptr;
    int preLoad = 0;
    bool limit = false;
    int maxCount = 0;
    std::vector<engine::GameObject*> active;
    std::vector<engine::GameObject*> inactive;

    int totalCount() const { return static_cast<int>(active.size() + inactive.size()); }

    void Start() override;
    // The start step, run once more by CreatePool after the fields are set.
    void StartStep();
    void PreLoad();
    // A copy at the position and rotation, or nullptr when a capped pool is at its cap.
    engine::GameObject* Spawn(engine::Vector3 position, float rotation);
    void Despawn(engine::GameObject* instance);
    void Despawn(engine::GameObject* instance, float time);
    void DestroyUnused(bool limitToPreLoad);
    void DestroyCount(int count);
    void Rename(engine::GameObject* instance);
    bool Contains(const engine::GameObject* instance) const;

    void OnDestroy() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine DespawnLater(PoolTimeObject pending);
    engine::GameObject* MakeCopy(engine::Vector3 position, float rotation);
    bool started = false;
};
