#pragma once
// Base of the long-lived services: created on first use, survive scene loads, and are never
// made again once the application has begun to quit.
#include <mutex>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Template.h"

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning(
                "[Singleton] Instance '" + TypeNameOf() +
                "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        // Re-entrant: a service's creation step may ask for the service itself (the shared UI
        // that PlayManager makes reads PlayManager), and then finds the one being made.
        std::lock_guard<std::recursive_mutex> guard(lock);
        if (!instance) {
            std::vector<T*> found;
            for (engine::Scene* s : engine::Engine::Get().Scenes())
                s->FindObjectsOfType(found, true);
            if (found.size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 "
                    "singleton! Reopenning the scene might fix it.");
                instance = found.front();
                return instance.Get();
            }
            if (!found.empty()) {
                instance = found.front();
            } else {
                engine::GameObject* go = engine::Engine::Get().ActiveScene()->CreateGameObject(
                    "(Singleton) " + TypeNameOf());
                engine::DontDestroyOnLoad(go);
                instance = go->template AddComponent<T>();
            }
        }
        return instance.Get();
    }
    // The live instance without creating one.
    static T* Existing() { return instance.Get(); }
    // Starts a new run of the application (tests make several engines in one process).
    static void ResetForNewRun() {
        instance = nullptr;
        applicationIsQuitting = false;
    }

    void OnDestroy() override {
        if (instance.Get() == this || !instance) applicationIsQuitting = true;
    }

private:
    static std::string TypeNameOf() {
        std::string n = typeid(T).name();
        // Itanium names of global classes are "<length><name>".
        size_t i = 0;
        while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
        return n.substr(i);
    }
    static inline engine::Ref<T> instance;
    static inline std::recursive_mutex lock;
    static inline bool applicationIsQuitting = false;
};
