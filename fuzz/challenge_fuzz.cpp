// The challenge reader on any bytes: never crashes, and what it accepts is exactly what the
// C library reads as a whole-text decimal within 32 bits.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "online/WireFormat.h"

namespace {
bool Space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The same rule written the other way round, for comparison.
std::optional<int32_t> Reference(std::string s) {
    size_t b = 0, e = s.size();
    while (b < e && Space(s[b])) ++b;
    while (e > b && Space(s[e - 1])) --e;
    s = s.substr(b, e - b);
    size_t digits = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    if (s.size() == digits) return std::nullopt;
    for (size_t i = digits; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
    errno = 0;
    long long v = std::strtoll(s.c_str(), nullptr, 10);
    if (errno || v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::optional<int32_t> got = WireFormat::ReadChallenge(text);
    if (got != Reference(text)) __builtin_trap();
    if (got) (void)WireFormat::ChallengeKey(*got, -7, INT32_MIN);  // wraps, never overflows
    return 0;
}
