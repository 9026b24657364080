#pragma once
// What the headless driver asks of the game without knowing it: how to load a scene through the
// game's own loader, how to create a long-lived service on first use, and extra dump sections.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct DriverHooks {
    std::function<void(const std::string& scene)> loadScene;
    // Creates the service whose type is named, if the game has one by that name; false otherwise.
    std::function<bool(const std::string& type)> createService;
    // Adds the game's own sections ("record", "toasts") to a dump.
    std::function<void(nlohmann::json& dump)> extendDump;
    // Whether the game waits on something outside the frame (a request on the network); the
    // script's "settle" steps frames until it does not.
    std::function<bool()> busy;
};

}  // namespace engine
