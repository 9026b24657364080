#pragma once
// The state of the running game as one JSON object: time, scene, preferences, every object with its
// components' declared fields, the log and the sounds played.
#include <string>

#include <nlohmann/json.hpp>

#include "driver/DriverHooks.h"

namespace engine {

class RecordingAudioDevice;

class StateDump {
public:
    static nlohmann::json Make(const DriverHooks& hooks, const RecordingAudioDevice* audio);
    // Writes the dump; false (logged) when the file cannot be written.
    static bool Write(const std::string& path, const nlohmann::json& dump);
    // Writes `value` into the field `field` of the first live component of type `type`.
    static bool SetField(const std::string& type, const std::string& field,
                         const nlohmann::json& value, std::string* error);
};

}  // namespace engine
