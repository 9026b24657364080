#pragma once
// The frame loop and the object life cycle. One Engine is current at a time; the window app, the
// headless driver, tests and benchmarks each make one and step it frame by frame.
//
// Order per frame: input, fixed steps (FixedUpdate, then physics, then contact callbacks), Update,
// routines, tweens, LateUpdate, end of frame (destroys, scene activation). Drawing is the caller's.
// The object graph is never changed while it is walked: destroys and scene swaps wait for the end
// of the frame.
#include <memory>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "core/RoutineScheduler.h"
#include "core/Scene.h"
#include "core/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Scene;

// A frame phase of another layer (input, physics, tweens, UI), registered with the engine.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnInput() {}
    virtual void OnFixedStep() {}  // after FixedUpdate of the components
    virtual void OnTweens() {}
    virtual void OnEndOfFrame() {}
    virtual void OnSceneUnloading(Scene&) {}
};

class Engine {
public:
    Engine();
    ~Engine();
    static Engine& Get();
    static Engine* Current() { return current; }

    // Advances one frame of `unscaledDelta` real seconds (1/60 headless).
    void Frame(float unscaledDelta);

    // Modules are owned by the engine and run in registration order within a phase.
    void AddModule(std::unique_ptr<EngineModule> module);
    template <class M>
    M* GetModule() const {
        for (auto& m : modules)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }

    Scene* ActiveScene() const { return activeScene; }
    Scene* PersistentScene() const { return persistent.get(); }
    std::vector<Scene*> Scenes() const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    GameObject* Find(const std::string& nameOrPath) const;

    RoutineScheduler& Routines() { return routines; }

    // Object life cycle (used by GameObject, Instantiate and Destroy).
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    void RequestDestroy(Object* object);
    void DestroyImmediate(GameObject* object);
    void MoveToPersistent(GameObject* root);
    void OnAttached(Component* c);
    void SetComponentActive(Component* c, bool active);

    // Scene loading (used by SceneManager).
    void RequestLoad(std::shared_ptr<AsyncOperation> op);
    bool LoadNow(const std::string& name);

    // Lets every component hear OnApplicationQuit and destroys all objects.
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

private:
    void RunStarts();
    void Walk(std::vector<Component*>& list, void (Component::*hook)());
    void Unregister(std::vector<Component*>& list, int& slot);
    void Register(std::vector<Component*>& list, int& slot, Component* c);
    void ProcessDestroys();
    // Tears down every object of `scene`, its roots' trees first.
    void TearDown(Scene& scene);
    void DestroyTree(GameObject* object);
    void DestroyComponentNow(Component* c);
    void UnloadActive();
    void ActivatePending();
    static void Compact(std::vector<Component*>& list, int Component::*slot);

    static Engine* current;
    Engine* previous = nullptr;
    std::vector<std::unique_ptr<EngineModule>> modules;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    Scene* activeScene = nullptr;
    RoutineScheduler routines;
    std::vector<Component*> updateList, fixedList, lateList;
    bool listsDirty = false;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> pendingAwake;
    std::vector<Object*> destroyQueue;
    std::shared_ptr<AsyncOperation> pendingLoad;
    int buildDepth = 0;
    bool quitRequested = false;
    bool frameRunning = false;
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    if (activeScene)
        if (T* t = activeScene->FindObjectOfType<T>(includeInactive)) return t;
    return persistent ? persistent->FindObjectOfType<T>(includeInactive) : nullptr;
}

// The first live component of type T in the loaded scenes (active objects only).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    Engine* e = Engine::Current();
    return e ? e->FindObjectOfType<T>(includeInactive) : nullptr;
}

}  // namespace engine
