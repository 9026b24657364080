// A stored password hash as the account store hands it back. Whatever the text, it is read as
// exactly the encoded form or not at all: what is read writes back to the same text, and a
// salt or hash never exceeds the text it came from.
#include <cstdint>
#include <string_view>

#include "Argon2idHash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = server::Argon2idHash::Parse(text);
    if (!parsed) return 0;
    if (parsed->Encode() != text) __builtin_trap();
    if (parsed->salt.empty() || parsed->hash.empty() || parsed->salt.size() >= size ||
        parsed->hash.size() >= size)
        __builtin_trap();
    return 0;
}
