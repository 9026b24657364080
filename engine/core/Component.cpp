/*
 * Links a component to the engine's coroutine runner and to the active state of its object.
 * Routines are started with the component as their owner, so that they can be stopped together, as
 * the destructor does.
 */
#include "core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace engine {

Component::~Component() {
    // Asks Current and not Get, which asserts, because a component may be destroyed when no engine
    // is running.
    if (Engine* e = Engine::Current()) e->Routines().StopAllOf(this);
}

Transform& Component::transform() const {
    return gameObject->transform;
}

// Demangles the dynamic type and cuts it after the last "::", so engine::Camera gives "Camera". If
// demangling fails, the mangled name is used.
std::string Component::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string n = (status == 0 && demangled) ? demangled : mangled;
    // The demangler allocates its result with malloc, so it is released with free; null is fine
    // here.
    std::free(demangled);
    size_t colon = n.rfind("::");
    return colon == std::string::npos ? n : n.substr(colon + 2);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    if (!gameObject || !gameObject->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (gameObject ? gameObject->name : std::string("?")) + "' is inactive!");
        // An empty handle, which StopCoroutine ignores.
        return {};
    }
    return Engine::Get().Routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) {
    if (handle) Engine::Get().Routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    Engine::Get().Routines().StopAllOf(this);
}

bool Component::isActiveAndEnabled() const {
    return gameObject && gameObject->activeInHierarchy() && enabledState;
}

}  // namespace engine
