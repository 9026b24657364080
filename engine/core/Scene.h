#pragma once
// A loaded scene: the objects it owns and the per-scene services of other layers (the physics
// world). Objects marked to survive loads live in a scene of their own.
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/GameObject.h"

namespace engine {

// A per-scene service of another layer, created on first use and destroyed with the scene.
class SceneModule {
public:
    virtual ~SceneModule() = default;
};

class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    ~Scene();

    const std::string name;

    // The new object starts active; inside a scene or template build its components wake when the
    // build ends, so fields wired by the builder are in place for Awake.
    GameObject* CreateGameObject(std::string objectName, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    std::vector<GameObject*> RootObjects() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (auto& o : objects) {
            if (!o->IsAlive() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->Components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        }
    }
    // The first active object with this name, or with this path of names from a root.
    GameObject* Find(const std::string& nameOrPath) const;

    template <class M>
    M& Module() {
        auto& slot = modules[std::type_index(typeid(M))];
        if (!slot) slot = std::make_unique<M>(*this);
        return static_cast<M&>(*slot);
    }
    template <class M>
    M* FindModule() const {
        auto it = modules.find(std::type_index(typeid(M)));
        return it == modules.end() ? nullptr : static_cast<M*>(it->second.get());
    }

private:
    friend class Engine;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void RemoveDead();
    std::vector<std::unique_ptr<GameObject>> objects;
    std::unordered_map<std::type_index, std::unique_ptr<SceneModule>> modules;
};

}  // namespace engine
