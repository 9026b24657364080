// The login reply reader on any bytes: never crashes, and a reply it accepts reads the same when
// read twice.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "online/WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LoginReply a, b;
    std::string error;
    if (!WireFormat::ReadLoginReply(text, &a, &error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    WireFormat::ReadLoginReply(text, &b, nullptr);
    if (a.token != b.token || a.user.username != b.user.username || a.user.level != b.user.level ||
        a.user.hasBricks != b.user.hasBricks || a.user.bricks.skins != b.user.bricks.skins)
        __builtin_trap();
    return 0;
}
