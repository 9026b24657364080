/*
 * Keeps a scene's objects in the order they were created or adopted and answers lookups by walking
 * that list past the dead ones. Ownership sits in the list: Release hands an object out, Adopt
 * takes one in, and RemoveDead frees those no longer alive. The lookups give plain pointers that
 * own nothing.
 */
#include "core/Scene.h"

#include <algorithm>

#include "core/Engine.h"

namespace engine {

Scene::~Scene() {
    // Children first is not required: objects only point at each other through the transform.
    objects.clear();
    // Cleared after the objects, so that a component being torn down can still reach its module.
    modules.clear();
}

GameObject* Scene::CreateGameObject(std::string objectName, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(objectName));
    GameObject* o = owned.get();
    objects.push_back(std::move(owned));
    if (parent) o->transform.SetParent(parent, false);
    return o;
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : objects)
        if (o->IsAlive() && !o->transform.parent()) roots.push_back(o.get());
    return roots;
}

GameObject* Scene::Find(const std::string& nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (auto& o : objects)
            if (o->IsAlive() && o->activeInHierarchy() && o->name == nameOrPath) return o.get();
        return nullptr;
    }
    std::string head = nameOrPath.substr(0, slash), rest = nameOrPath.substr(slash + 1);
    for (auto& o : objects) {
        if (!o->IsAlive() || !o->activeInHierarchy() || o->name != head) continue;
        // If this match lacks the rest of the path, the search goes on to the next object with the
        // same name.
        if (GameObject* f = o->transform.Find(rest); f && f->activeInHierarchy()) return f;
    }
    return nullptr;
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->ownerScene = this;
    objects.push_back(std::move(object));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    for (auto& o : objects) {
        if (o.get() == object) {
            std::unique_ptr<GameObject> out = std::move(o);
            // The move left a null in the list, and the walks above dereference their entries
            // without a test.
            objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
            return out;
        }
    }
    return nullptr;
}

void Scene::RemoveDead() {
    objects.erase(
        std::remove_if(objects.begin(), objects.end(),
                       [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); }),
        objects.end());
}

}  // namespace engine
