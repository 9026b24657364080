#pragma once
// A template is a function that builds an object tree (what a prefab is in a scene editor).
// Its address is its identity: pools are keyed by it.
#include <functional>
#include <string>

#include "core/Math.h"

namespace engine {

class GameObject;
class Scene;

struct Template {
    std::string name;
    // Builds the tree's root (and children) in the scene and returns the root.
    std::function<GameObject*(Scene&)> build;
};

// Builds a copy of the template in the active scene at a world position and z rotation; the copy is
// named "<template name>(Clone)". A missing template is logged and gives nullptr.
GameObject* Instantiate(const Template* original, Vector3 position = {}, float rotation = 0,
                        GameObject* parent = nullptr);
// Asks for the object (and its children) or component to be destroyed at the end of the frame.
void Destroy(class Object* object);
// Moves a root object into the scene that survives loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
