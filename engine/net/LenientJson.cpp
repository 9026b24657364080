/*
 * Turns reply text into a JSON tree and reads single members out of it. Parse comes first; the
 * readers for numbers, text and presence then all go through Member, so a missing member, a null
 * one and a node that is no object look the same to them.
 */
#include "net/LenientJson.h"

#include <cmath>
#include <limits>

namespace engine {

using nlohmann::json;

bool LenientJson::Parse(std::string_view text, json* out, std::string* error) {
    // Without exceptions the parser marks bad text (a syntax error, a number past a double) as
    // discarded instead of throwing out of the reader.
    *out = json::parse(text.begin(), text.end(), nullptr, false);
    if (!out->is_discarded()) return true;
    if (error) *error = "The server's reply could not be read";
    return false;
}

const json& LenientJson::Member(const json& node, std::string_view key) {
    // Static because Member returns a reference, which must outlive the call. A reference to a
    // found member lasts only as long as `node` keeps it.
    static const json kNull;
    if (!node.is_object()) return kNull;
    auto it = node.find(key);
    return it == node.end() ? kNull : *it;
}

int32_t LenientJson::Int(const json& node, std::string_view key) {
    const json& v = Member(node, key);
    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()) {
            // Compared while still unsigned, so 3000000000 reads as 0 instead of wrapping to a
            // negative number.
            auto u = v.get<uint64_t>();
            return u <= static_cast<uint64_t>(kMax) ? static_cast<int32_t>(u) : 0;
        }
        auto n = v.get<int64_t>();
        return n >= kMin && n <= kMax ? static_cast<int32_t>(n) : 0;
    }
    if (v.is_number_float()) {
        // Cut toward zero before the range check: 2.9 gives 2, -2.9 gives -2, and 2147483647.5
        // still fits.
        double d = std::trunc(v.get<double>());
        return std::isfinite(d) && d >= kMin && d <= kMax ? static_cast<int32_t>(d) : 0;
    }
    return 0;
}

std::string LenientJson::Text(const json& node, std::string_view key) {
    const json& v = Member(node, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}

bool LenientJson::Present(const json& node, std::string_view key) {
    return !Member(node, key).is_null();
}

}  // namespace engine
