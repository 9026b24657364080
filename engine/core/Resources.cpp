/*
 * Looks up templates in one registry of plain pointers, which never deletes them, so each must
 * outlive its entry.
 */
#include "core/Resources.h"

#include <set>

#include "core/Log.h"

namespace engine {

std::map<std::string, const Template*>& Resources::Registry() {
    static std::map<std::string, const Template*> registry;
    return registry;
}

void Resources::Register(const std::string& path, const Template* t) {
    Registry()[path] = t;
}

const Template* Resources::LoadTemplate(const std::string& path) {
    auto it = Registry().find(path);
    if (it != Registry().end()) return it->second;
    static std::set<std::string> reported;
    // insert yields true only for a new path; the set survives Clear, so a path is reported once
    // per run.
    if (reported.insert(path).second) Log::Warning("Resource not found: " + path);
    return nullptr;
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace engine
