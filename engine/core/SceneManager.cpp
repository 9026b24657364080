/*
 * Maps scene names to builder functions and passes load requests to the Engine. Registration and
 * lookup share one map, while the loading itself happens in the Engine.
 */
#include "core/SceneManager.h"

#include "core/Engine.h"
#include "core/Log.h"

namespace engine {

std::map<std::string, SceneManager::Builder>& SceneManager::Registry() {
    // Built on the first call, so Register can be used by static initialisers whatever order the
    // source files initialise in.
    static std::map<std::string, Builder> registry;
    return registry;
}

void SceneManager::Register(const std::string& name, Builder builder) {
    Registry()[name] = std::move(builder);
}

bool SceneManager::Exists(const std::string& name) {
    return Registry().count(name) > 0;
}

std::vector<std::string> SceneManager::Names() {
    std::vector<std::string> names;
    for (auto& [n, b] : Registry()) names.push_back(n);
    return names;
}

const SceneManager::Builder* SceneManager::Find(const std::string& name) {
    auto it = Registry().find(name);
    // Map entries do not move when others are added, so the pointer outlasts later registrations;
    // registering the same name again replaces the builder behind it.
    return it == Registry().end() ? nullptr : &it->second;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Exists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    Engine::Get().RequestLoad(op);
    return op;
}

bool SceneManager::LoadScene(const std::string& name) {
    return Engine::Get().LoadNow(name);
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->ActiveScene() : nullptr;
}

}  // namespace engine
