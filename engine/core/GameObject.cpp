/*
 * Links components to their object and carries the active state down the tree. SetActive and
 * OnParentChanged both feed RefreshHierarchy, which combines the parent's state with the object's
 * own flag and, on a change, passes it to the engine for each component before going on to the
 * children.
 */
#include "core/GameObject.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string objectName) : ownerScene(scene) {
    name = std::move(objectName);
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> c, unsigned hooks) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->hooks = hooks;
    components.push_back(std::move(c));
    // Comes last, so that the engine gets a component that already has its object, its hooks and
    // its owner.
    Engine::Get().OnAttached(raw);
}

void GameObject::SetActive(bool value) {
    if (selfActive == value) return;
    selfActive = value;
    GameObject* p = transform.parent();
    RefreshHierarchy(p ? p->activeInHierarchy() : true);
}

void GameObject::OnParentChanged() {
    GameObject* p = transform.parent();
    RefreshHierarchy(p ? p->activeInHierarchy() : true);
}

void GameObject::RefreshHierarchy(bool parentActive) {
    bool now = parentActive && selfActive;
    // Children depend only on this result and their own flags, so an unchanged result ends the
    // walk here.
    if (now == hierarchyActive) return;
    hierarchyActive = now;
    Engine& e = Engine::Get();
    // Index loops: a hook may add components or children.
    for (size_t i = 0; i < components.size(); ++i) e.SetComponentActive(components[i].get(), now);
    for (size_t i = 0; i < transform.children.size(); ++i)
        transform.children[i]->RefreshHierarchy(now);
}

void GameObject::SendMessageToAll(std::string_view message) {
    for (size_t i = 0; i < components.size(); ++i)
        if (components[i]->IsAlive()) components[i]->OnMessage(message);
    for (size_t i = 0; i < transform.children.size(); ++i)
        transform.children[i]->SendMessageToAll(message);
}

std::string GameObject::Path() const {
    GameObject* p = transform.parent();
    return p ? p->Path() + "/" + name : name;
}

}  // namespace engine
