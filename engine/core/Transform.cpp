#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"

namespace engine {

Vector3 Transform::position() const {
    if (!parentObject) return localPosition;
    const Transform& p = parentObject->transform;
    Vector2 w = p.TransformPoint(localPosition.xy());
    return {w.x, w.y, p.position().z + localPosition.z};
}

void Transform::SetPosition(Vector3 world) {
    if (!parentObject) {
        localPosition = world;
        return;
    }
    const Transform& p = parentObject->transform;
    Vector2 l = p.InverseTransformPoint(world.xy());
    localPosition = {l.x, l.y, world.z - p.position().z};
}

float Transform::rotation() const {
    return parentObject ? parentObject->transform.rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float worldDegrees) {
    localRotation = parentObject ? worldDegrees - parentObject->transform.rotation() : worldDegrees;
}

Vector3 Transform::lossyScale() const {
    if (!parentObject) return localScale;
    Vector3 p = parentObject->transform.lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

Vector2 Transform::up() const {
    return Rotate({0, 1}, rotation());
}

Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 scaled{local.x * localScale.x, local.y * localScale.y};
    Vector2 v = Rotate(scaled, localRotation) + localPosition.xy();
    return parentObject ? parentObject->transform.TransformPoint(v) : v;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector2 v = parentObject ? parentObject->transform.InverseTransformPoint(world) : world;
    v = Rotate(v - localPosition.xy(), -localRotation);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0};
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject || newParent == gameObject) return;
    Vector3 worldPos = position();
    float worldRot = rotation();
    if (parentObject) {
        auto& siblings = parentObject->transform.children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), gameObject), siblings.end());
    }
    parentObject = newParent;
    if (newParent) newParent->transform.children.push_back(gameObject);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    gameObject->OnParentChanged();
}

void Transform::SetAsLastSibling() {
    if (!parentObject) return;
    auto& siblings = parentObject->transform.children;
    auto it = std::find(siblings.begin(), siblings.end(), gameObject);
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void Transform::SetAsFirstSibling() {
    if (!parentObject) return;
    auto& siblings = parentObject->transform.children;
    auto it = std::find(siblings.begin(), siblings.end(), gameObject);
    if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

GameObject* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (GameObject* c : children) {
        if (c->name != head) continue;
        if (slash == std::string::npos) return c;
        if (GameObject* found = c->transform.Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
