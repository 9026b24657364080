#pragma once
// Reads replies the forgiving way: a member that is missing, null or of the wrong type reads as
// 0 or as no text, so one odd member never costs the rest of a reply. Only text that is not JSON
// at all is refused.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class LenientJson {
public:
    // The parsed text, or false with a message fit to show for text that is not JSON.
    static bool Parse(std::string_view text, nlohmann::json* out, std::string* error);

    // The member `key` of `node`; a null value when `node` is not an object or lacks it.
    static const nlohmann::json& Member(const nlohmann::json& node, std::string_view key);
    // A number that fits in 32 bits, whole numbers of a float kept; anything else reads as 0.
    static int32_t Int(const nlohmann::json& node, std::string_view key);
    // A string member; anything else reads as no text.
    static std::string Text(const nlohmann::json& node, std::string_view key);
    // True when the member is there and not null, whatever its type.
    static bool Present(const nlohmann::json& node, std::string_view key);
};

}  // namespace engine
