#include "ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"

namespace engine {

namespace {
// Every EventSystem that exists, so the check each frame costs nothing like a scene search.
std::vector<EventSystem*>& Registry() {
    static std::vector<EventSystem*> all;
    return all;
}

bool InLoadedScene(const EventSystem* es) {
    Engine* e = Engine::Current();
    if (!e) return true;
    Scene* s = es->gameObject->scene();
    return s == e->ActiveScene() || s == e->PersistentScene();
}
}  // namespace

EventSystem::EventSystem() {
    Registry().push_back(this);
}

EventSystem::~EventSystem() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool EventSystem::IsRoutingEnabled() {
    bool any = false;
    for (EventSystem* es : Registry()) {
        // One being destroyed counts as gone already.
        if (!es->IsAlive() || !es->gameObject || !es->gameObject->IsAlive() || !InLoadedScene(es))
            continue;
        any = true;
        if (es->gameObject->activeInHierarchy()) return true;
    }
    return !any;
}

}  // namespace engine
