/*
 * Works out world poses from local ones on request by walking up the parents, so nothing is cached
 * and a moved parent shows at the next read. ToParent scales, turns and shifts a point one level
 * outward; InverseTransformPoint undoes this from the outermost level inward. The setters turn a
 * world value into a local one with these walks, and SetParent keeps the parent pointer and the
 * parent's child list in step.
 */
#include "core/Transform.h"

#include <algorithm>

#include "core/GameObject.h"

namespace engine {

namespace {
// Rotate(v, degrees) to the bit, without the sine and cosine for the unturned objects most are:
// the cosine of a zero is exactly 1 and its sine the zero itself (with its sign), and the
// products are kept so that a zero's sign, an infinity and a NaN come out as they would.
Vector2 Turn(Vector2 v, float degrees) {
    if (degrees != 0.f) return Rotate(v, degrees);
    const float c = 1.f, s = degrees;
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// One step from an object's own space to its parent's.
Vector2 ToParent(const Transform& t, Vector2 local) {
    // For a parent at (10, 0) turned by 90 degrees with scale 2, the local point (1, 0) scales to
    // (2, 0), turns to (0, 2) and lands at (10, 2).
    Vector2 scaled{local.x * t.localScale.x, local.y * t.localScale.y};
    return Turn(scaled, t.localRotation) + t.localPosition.xy();
}

// The world z: the parents' first, as the sum has always been taken.
float WorldZ(const Transform& t) {
    const GameObject* p = t.parent();
    return p ? WorldZ(p->transform) + t.localPosition.z : t.localPosition.z;
}
}  // namespace

Vector3 Transform::position() const {
    if (!parentObject) return localPosition;
    Vector2 w = localPosition.xy();
    for (const GameObject* p = parentObject; p; p = p->transform.parentObject)
        w = ToParent(p->transform, w);
    return {w.x, w.y, WorldZ(parentObject->transform) + localPosition.z};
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
    return Turn({0, 1}, rotation());
}

Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 v = ToParent(*this, local);
    for (const GameObject* p = parentObject; p; p = p->transform.parentObject)
        v = ToParent(p->transform, v);
    return v;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    // The recursion brings the point into the parent's space first; then shift, turn and scale are
    // undone in that order, the reverse of ToParent.
    Vector2 v = parentObject ? parentObject->transform.InverseTransformPoint(world) : world;
    v = Turn(v - localPosition.xy(), -localRotation);
    // A zero scale cannot be undone, so that axis gives 0 instead of an infinity or NaN.
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0};
}

void Transform::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parentObject || newParent == gameObject) return;
    // Both reads walk the old parents, so they must come before the links change.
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
    // With A, B, C, D and B as the object, this gives A, C, D, B: the others keep their order.
    if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
}

void Transform::SetAsFirstSibling() {
    if (!parentObject) return;
    auto& siblings = parentObject->transform.children;
    auto it = std::find(siblings.begin(), siblings.end(), gameObject);
    // With A, B, C, D and C as the object, this gives C, A, B, D.
    if (it != siblings.end()) std::rotate(siblings.begin(), it, it + 1);
}

GameObject* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

GameObject* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    // Without a slash the length is npos, and substr then takes the whole string.
    std::string head = path.substr(0, slash);
    for (GameObject* c : children) {
        if (c->name != head) continue;
        if (slash == std::string::npos) return c;
        // Siblings may share a name, so a branch that lacks the rest of the path does not end the
        // search.
        if (GameObject* found = c->transform.Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
