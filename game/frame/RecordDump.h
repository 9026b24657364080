#pragma once
// The stored record as the game reads it now, defaults included, for the headless dump. The
// password and the token show only whether they are set.
#include <nlohmann/json.hpp>

class RecordDump {
public:
    static nlohmann::json Make();
};
