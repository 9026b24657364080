#pragma once
// Base of all behaviour on a scene object. Hooks are opt-in: the engine walks a component every
// frame only if its class overrides Update, FixedUpdate or LateUpdate.
#include <string>
#include <string_view>

#include "core/FieldVisitor.h"
#include "core/Object.h"
#include "core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

enum HookBits : unsigned {
    kHookUpdate = 1,
    kHookFixedUpdate = 2,
    kHookLateUpdate = 4,
};

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject = nullptr;
    Transform& transform() const;

    // Life cycle. Awake runs once, when the object is first active (or at once when it is added
    // to an active object outside a scene or template build); OnEnable/OnDisable follow the
    // object's active state; Start runs once before the first frame the component is active.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Contacts arrive after the physics step, so any of these may deactivate or destroy anything.
    virtual void OnCollisionEnter2D(const Collision2D&) {}
    virtual void OnTriggerEnter2D(Collider2D*) {}
    virtual void OnTriggerStay2D(Collider2D*) {}
    // Named notifications without a required receiver ("OnSpawn", "OnDespawn").
    virtual void OnMessage(std::string_view) {}

    // The plain fields that the state dump shows and the script's `set` writes.
    virtual void Fields(FieldVisitor&) {}
    // The class name, without namespace ("CtrGame", "Camera").
    std::string TypeName() const;

    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    bool isActiveAndEnabled() const;

private:
    friend class GameObject;
    friend class Engine;
    unsigned hooks = 0;
    bool awoken = false, started = false, enabledState = false;
    int updateSlot = -1, fixedSlot = -1, lateSlot = -1;
};

}  // namespace engine
