#pragma once
// Position, z rotation and scale of a scene object relative to its parent, and the hierarchy.
// Rotation is in degrees about the axis out of the screen; positive angles turn left.
#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;
    // The object's upward direction in the world (unit length).
    Vector2 up() const;

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;

    GameObject* parent() const { return parentObject; }
    // Re-parents the object; with `worldPositionStays` the world pose is kept, else the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Moves the object to the end (drawn last, on top) or the front of its parent's children.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    int childCount() const { return static_cast<int>(children.size()); }
    GameObject* GetChild(int index) const;
    const std::vector<GameObject*>& Children() const { return children; }
    // Finds a descendant by name, or by a path of names separated by '/'.
    GameObject* Find(const std::string& path) const;

    GameObject* const gameObject;
    Vector3 localPosition;
    float localRotation = 0;
    Vector3 localScale{1, 1, 1};

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    GameObject* parentObject = nullptr;
    std::vector<GameObject*> children;
};

}  // namespace engine
