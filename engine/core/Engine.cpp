/*
 * Runs the life cycle of components and the frame that drives them. SetComponentActive wakes and
 * enables a component, enters it in the list of each hook it uses and queues it for Start; Frame
 * then runs starts, hooks, coroutines and modules in a fixed order. Changes that would upset a
 * running walk are put off: a disabled component leaves an empty slot, destroyed objects wait in a
 * queue, and a requested scene load waits for the end of a frame. Code that builds objects must
 * pair BeginBuild with EndBuild, or the components attached meanwhile stay asleep.
 */
#include "core/Engine.h"

#include <algorithm>
#include <cassert>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Template.h"
#include "core/Time.h"

namespace engine {

Engine* Engine::current = nullptr;

// Engines can nest: the new one becomes current and remembers the one before it, which the
// destructor puts back.
Engine::Engine() : previous(current) {
    current = this;
    Time::state = Time::State{};
    persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    active = std::make_unique<Scene>("Untitled");
    activeScene = active.get();
}

Engine::~Engine() {
    // Tear down in an order where every hook still finds the engine current.
    Engine* saved = current;
    current = this;
    if (active) {
        for (auto& m : modules) m->OnSceneUnloading(*active);
        TearDown(*active);
        active.reset();
    }
    if (persistent) {
        for (auto& m : modules) m->OnSceneUnloading(*persistent);
        TearDown(*persistent);
        persistent.reset();
    }
    activeScene = nullptr;
    // Modules go last, since both scenes above still report their unloading to them.
    modules.clear();
    // If another engine was current when this one was destroyed, that one stays current; otherwise
    // the previous one returns.
    current = saved == this ? previous : saved;
}

Engine& Engine::Get() {
    assert(current && "no engine is running");
    return *current;
}

void Engine::AddModule(std::unique_ptr<EngineModule> module) {
    modules.push_back(std::move(module));
}

// The active scene comes first, so Find prefers its objects to persistent ones of the same name.
std::vector<Scene*> Engine::Scenes() const {
    std::vector<Scene*> s;
    if (activeScene) s.push_back(activeScene);
    if (persistent) s.push_back(persistent.get());
    return s;
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
    for (Scene* s : Scenes())
        if (GameObject* o = s->Find(nameOrPath)) return o;
    return nullptr;
}

// ---- life cycle -------------------------------------------------------------------------------

void Engine::OnAttached(Component* c) {
    // During a build the object is not fully set up yet, so waking waits for EndBuild. The queue
    // holds Refs, so that a component gone by then reads as null.
    if (buildDepth > 0) {
        pendingAwake.emplace_back(c);
        return;
    }
    if (c->gameObject->activeInHierarchy()) SetComponentActive(c, true);
}

void Engine::EndBuild() {
    // Only the outermost build wakes anything.
    if (--buildDepth > 0) return;
    // Wake in creation order. A hook that builds more (a pool making its copies) wakes its own
    // batch at once, inside the hook, as a nested build.
    while (!pendingAwake.empty()) {
        // Taken out of the queue first, because a hook may start a build of its own that fills and
        // drains pendingAwake while this batch is being walked.
        std::vector<Ref<Component>> batch;
        batch.swap(pendingAwake);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (c && c->gameObject->activeInHierarchy()) SetComponentActive(c, true);
        }
    }
}

// Brings one component in line with its object's active state. Repeated calls with the same state
// do nothing, since enabledState guards both directions. The order on the way up is Awake,
// registration, OnEnable, then the queue for Start.
void Engine::SetComponentActive(Component* c, bool activeNow) {
    if (!c->IsAlive()) return;
    if (activeNow) {
        if (buildDepth > 0 && !c->awoken) return;  // woken when the build ends
        if (!c->awoken) {
            // Set before the hook, so that Awake switching its own object off and on does not run
            // it a second time.
            c->awoken = true;
            c->Awake();
            // Awake may have deactivated the object.
            if (!c->IsAlive() || !c->gameObject->activeInHierarchy()) return;
        }
        // Awake may already have led to a nested call that enabled the component.
        if (c->enabledState) return;
        c->enabledState = true;
        if (c->hooks & kHookUpdate) Register(updateList, c->updateSlot, c);
        if (c->hooks & kHookFixedUpdate) Register(fixedList, c->fixedSlot, c);
        if (c->hooks & kHookLateUpdate) Register(lateList, c->lateSlot, c);
        c->OnEnable();
        // Start runs later, from RunStarts. A component switched off and on before then is queued
        // twice, but its `started` flag lets it start only once.
        if (!c->started) pendingStart.emplace_back(c);
    } else {
        if (!c->enabledState) return;
        c->enabledState = false;
        Unregister(updateList, c->updateSlot);
        Unregister(fixedList, c->fixedSlot);
        Unregister(lateList, c->lateSlot);
        // Coroutines end when the component is disabled; enabling it again does not bring them
        // back.
        routines.StopAllOf(c);
        c->OnDisable();
    }
}

// `slot` is the component's own record of its place in this list, -1 when it is not in it, which
// keeps it from being entered twice.
void Engine::Register(std::vector<Component*>& list, int& slot, Component* c) {
    if (slot >= 0) return;
    slot = static_cast<int>(list.size());
    list.push_back(c);
}

void Engine::Unregister(std::vector<Component*>& list, int& slot) {
    if (slot < 0) return;
    // The slot is emptied and not erased, because a Walk may be going through this list and the
    // other components' slots must stay right. Compact closes the gaps at the end of the frame.
    list[static_cast<size_t>(slot)] = nullptr;
    slot = -1;
    listsDirty = true;
}

// Moves the live entries down in order and corrects their slots: {A, null, B} becomes {A, B}, and
// B's slot goes from 2 to 1. It must not run during a Walk, which goes by index.
void Engine::Compact(std::vector<Component*>& list, int Component::*slot) {
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        list[w]->*slot = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
}

// Only marks and queues; the hooks and the freeing follow in ProcessDestroys. Just the object
// asked for is queued, since DestroyTree reaches its descendants. One that is already marked is
// not queued again.
void Engine::RequestDestroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    object->destroyRequested = true;
    destroyQueue.push_back(object);
    // Children go with their parent; mark them now so that references read empty at once.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> stack(go->transform.Children().begin(),
                                       go->transform.Children().end());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroyRequested = true;
            for (auto& c : g->components) c->destroyRequested = true;
            for (GameObject* k : g->transform.Children()) stack.push_back(k);
        }
        for (auto& c : go->components) c->destroyRequested = true;
    }
}

void Engine::DestroyComponentNow(Component* c) {
    SetComponentActive(c, false);
    routines.StopAllOf(c);
    c->OnDestroy();
}

// Runs the closing hooks for a whole tree and detaches it, but frees nothing; that is left to the
// scene's RemoveDead. The tornDown flag makes a second call harmless, so callers may reach the
// same object by several paths.
void Engine::DestroyTree(GameObject* object) {
    if (object->tornDown) return;
    object->tornDown = true;
    // Children first, then the object itself: OnDisable and OnDestroy see a whole parent.
    std::vector<GameObject*> kids = object->transform.Children();
    for (GameObject* k : kids) DestroyTree(k);
    for (size_t i = 0; i < object->components.size(); ++i) {
        Component* c = object->components[i].get();
        // It must also be cleared for SetComponentActive, which returns at once for a component
        // that is not alive and would skip OnDisable.
        c->destroyRequested = false;  // hooks below still see a live component
        SetComponentActive(c, false);
        routines.StopAllOf(c);
        // A component that was never woken gets no OnDestroy.
        if (c->awoken) c->OnDestroy();
        c->destroyRequested = true;
    }
    if (GameObject* p = object->transform.parent()) {
        auto& siblings = p->transform.children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
        object->transform.parentObject = nullptr;
    }
    object->transform.children.clear();
    object->destroyRequested = true;
}

void Engine::TearDown(Scene& scene) {
    for (GameObject* root : scene.RootObjects()) DestroyTree(root);
    // An object of this scene parented under another scene's object (a pooled icon flying over
    // the shared UI) is not under any of its roots; it goes with its own scene all the same, and
    // leaves its parent first.
    for (size_t i = 0; i < scene.Objects().size(); ++i) DestroyTree(scene.Objects()[i].get());
}

// Runs the hooks and has the scene remove the object at once, without waiting for the end of the
// frame, so the caller must not use the pointer afterwards.
void Engine::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyTree(object);
    object->scene()->RemoveDead();
}

void Engine::ProcessDestroys() {
    bool anyObject = false;
    // A destruction hook may ask for more destruction: that is carried out in the same pass,
    // before anything is freed.
    while (!destroyQueue.empty()) {
        std::vector<Object*> queue;
        // Swapped out before the walk, since hooks may append to destroyQueue; the outer loop
        // picks up what they add.
        queue.swap(destroyQueue);
        for (Object* o : queue) {
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyTree(go);  // a child of a tree torn down earlier went with it
                anyObject = true;
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                GameObject* owner = c->gameObject;
                // Reading the owner is possible here because objects are removed only after the
                // whole queue is done.
                if (owner->tornDown) continue;  // went with its object
                c->destroyRequested = false;
                DestroyComponentNow(c);
                auto& list = owner->components;
                // Erasing the unique_ptr frees the component, so `c` must not be used after this.
                list.erase(std::remove_if(
                               list.begin(), list.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                           list.end());
            }
        }
    }
    if (anyObject)
        for (Scene* s : Scenes()) s->RemoveDead();
}

// Hands a root and all its descendants over to the persistent scene, so that unloading the active
// scene leaves them alone. No hook runs, and an object already there is left as it is.
void Engine::MoveToPersistent(GameObject* root) {
    if (!root || root->transform.parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects");
        return;
    }
    Scene* from = root->scene();
    if (from == persistent.get()) return;
    // The list grows while it is walked by index, which gathers the tree level by level. It is
    // complete before the first object changes scene.
    std::vector<GameObject*> tree{root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* k : tree[i]->transform.Children()) tree.push_back(k);
    for (GameObject* g : tree)
        if (auto owned = from->Release(g)) persistent->Adopt(std::move(owned));
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::RequestLoad(std::shared_ptr<AsyncOperation> op) {
    pendingLoad = std::move(op);
}

// Modules hear of the unloading first, while the scene is still whole. Then the hooks run, and
// only after that is anything freed.
void Engine::UnloadActive() {
    if (!active) return;
    for (auto& m : modules) m->OnSceneUnloading(*active);
    TearDown(*active);
    // Destruction asked for by the hooks above is carried out before the scene is freed.
    ProcessDestroys();
    active->RemoveDead();
    active.reset();
    activeScene = nullptr;
}

bool Engine::LoadNow(const std::string& name) {
    const SceneManager::Builder* builder = SceneManager::Find(name);
    // Checked before the unload, so a wrong name leaves the present scene running.
    if (!builder) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    UnloadActive();
    active = std::make_unique<Scene>(name);
    activeScene = active.get();
    // Holds back every Awake until the builder has made the whole scene, so that hooks can find
    // objects built after their own.
    BeginBuild();
    (*builder)(*active);
    EndBuild();
    return true;
}

// Called once at the end of each frame. The first call only moves progress to 0.9, so the scene
// changes at the end of the following frame at the earliest, or later if allowSceneActivation is
// still false.
void Engine::ActivatePending() {
    if (!pendingLoad) return;
    AsyncOperation& op = *pendingLoad;
    if (op.progress < 0.9f) {
        op.progress = 0.9f;  // building is quick; the hold at 0.9 is what the loader watches
        return;
    }
    if (!op.allowSceneActivation) return;
    // `op` refers into the operation, so this copy keeps it alive after the reset. The reset comes
    // before the load so that a load requested while building is not lost.
    auto keep = pendingLoad;
    pendingLoad.reset();
    LoadNow(op.sceneName);
    op.progress = 1.f;
    op.isDone = true;
}

// ---- frame ------------------------------------------------------------------------------------

void Engine::RunStarts() {
    // Goes by index and asks for the size each time, because a Start may enable components that
    // join the queue; they start in this same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i].Get();
        if (!c || c->started || !c->isActiveAndEnabled()) continue;
        c->started = true;
        c->Start();
    }
    // Whatever ran, died or was switched off leaves the list; a component enabled again later is
    // queued again then (a pooled copy parked before its first frame costs nothing meanwhile).
    std::erase_if(pendingStart, [](const Ref<Component>& r) {
        Component* c = r.Get();
        return !c || c->started || !c->isActiveAndEnabled();
    });
}

void Engine::Walk(std::vector<Component*>& list, void (Component::*hook)()) {
    // The length is fixed at the start, so components added by a hook wait for the next walk.
    // Going by index also survives the list growing. Components that have not started yet are
    // skipped.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started && c->IsAlive()) (c->*hook)();
    }
}

// Starts come before hooks, fixed steps before Update, and coroutines and tweens between Update
// and LateUpdate. Destruction, compaction and scene changes come last, when no walk is running.
void Engine::Frame(float unscaledDelta) {
    Time::State& t = Time::state;
    t.frameCount += 1;
    Log::SetFrame(t.frameCount);
    t.unscaledDeltaTime = unscaledDelta;
    t.deltaTime = unscaledDelta * t.timeScale;
    t.realtime += unscaledDelta;
    t.time += t.deltaTime;
    frameRunning = true;

    if (!pendingStart.empty()) RunStarts();
    for (auto& m : modules) m->OnInput();

    const double step = Time::fixedDeltaTime();
    // Catches up in whole steps: with a step of 0.02 and time at 0.05 it runs for 0.02 and 0.04,
    // and the remaining 0.01 carries over. The small tolerance keeps rounding from delaying a step
    // that is due.
    while (t.fixedTime + step <= t.time + 1e-9) {
        t.fixedTime += step;
        t.inFixedStep = true;
        // Repeats run the hooks again without moving fixedTime any further.
        for (int k = 0; k < t.fixedStepRepeat; ++k) {
            Walk(fixedList, &Component::FixedUpdate);
            for (auto& m : modules) m->OnFixedStep();
        }
        t.inFixedStep = false;
    }

    // Components enabled by input or a fixed step start here, in time for this frame's Update.
    if (!pendingStart.empty()) RunStarts();
    Walk(updateList, &Component::Update);
    routines.Tick(t.time, t.realtime, t.frameCount);
    for (auto& m : modules) m->OnTweens();
    Walk(lateList, &Component::LateUpdate);
    for (auto& m : modules) m->OnEndOfFrame();

    ProcessDestroys();
    if (listsDirty) {
        Compact(updateList, &Component::updateSlot);
        Compact(fixedList, &Component::fixedSlot);
        Compact(lateList, &Component::lateSlot);
        listsDirty = false;
    }
    ActivatePending();
    frameRunning = false;
}

// Tells every live component in both scenes, active or not, and then only sets a flag; nothing is
// torn down here.
void Engine::Quit() {
    for (Scene* s : Scenes())
        for (auto& o : s->objects)
            for (auto& c : o->components)
                if (c->IsAlive()) c->OnApplicationQuit();
    quitRequested = true;
}

// ---- free functions ---------------------------------------------------------------------------

GameObject* Instantiate(const Template* original, Vector3 position, float rotation,
                        GameObject* parent) {
    if (!original || !original->build) {
        Log::Error("Instantiate: the template is missing");
        return nullptr;
    }
    Engine& e = Engine::Get();
    Scene* scene = parent ? parent->scene() : e.ActiveScene();
    // Inside a build, so that Awake and OnEnable already see the clone's final name, parent and
    // position.
    e.BeginBuild();
    GameObject* root = original->build(*scene);
    if (root) {
        root->name = original->name + "(Clone)";
        if (parent) root->transform.SetParent(parent, false);
        root->transform.SetPosition(position);
        root->transform.SetRotation(rotation);
    }
    e.EndBuild();
    return root;
}

// Does nothing when no engine is running.
void Destroy(Object* object) {
    if (Engine* e = Engine::Current()) e->RequestDestroy(object);
}

void DontDestroyOnLoad(GameObject* object) {
    Engine::Get().MoveToPersistent(object);
}

}  // namespace engine
