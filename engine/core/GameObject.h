/*
 * Stores an object's components and answers typed queries about them. AddComponent builds a
 * component, works out at compile time which frame hooks its type overrides and hands both to
 * Attach. The lookups match by dynamic_cast, so T may also be a base class or interface, and they
 * pass over components whose destruction was asked for.
 */
#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Objects are owned by
// their scene; create them with Scene::CreateGameObject or Instantiate, remove them with Destroy.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"
#include "core/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string objectName);
    ~GameObject() override;

    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{this};

    Scene* scene() const { return ownerScene; }
    // An object's own flag can be true while an inactive ancestor keeps activeInHierarchy false.
    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>();
        // Taken before the move empties `owned`; growth of the component list moves only the
        // owning pointers, so this address stays good.
        T* c = owned.get();
        unsigned hooks = 0;
        // The type of &T::Update names the class that declares the function, so it differs from
        // that of &Component::Update once T or a base in between overrides it. Each hook must be
        // accessible from here and not overloaded in T, or this does not compile.
        if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>)
            hooks |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>)
            hooks |= kHookFixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>)
            hooks |= kHookLateUpdate;
        Attach(std::move(owned), hooks);
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Nothing below an inactive object can be active in the hierarchy, so the whole branch is
        // skipped.
        if (!includeInactive && !hierarchyActive) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : transform.Children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to `out` without clearing it, which lets the recursion gather into one list, each
    // parent's components before its children's.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !hierarchyActive) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        for (GameObject* child : transform.Children())
            child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Calls OnMessage on every component of this object and its children.
    void SendMessageToAll(std::string_view message);
    // The path of names from the root, "Parent/Child".
    std::string Path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    void Attach(std::unique_ptr<Component> c, unsigned hooks);
    void OnParentChanged();
    void RefreshHierarchy(bool parentActive);
    Scene* ownerScene;
    bool selfActive = true;
    // Cached result of the parent's state and selfActive; RefreshHierarchy must run after either
    // changes.
    bool hierarchyActive = true;
    bool tornDown = false;  // its destruction hooks have run
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
