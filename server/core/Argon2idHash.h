#pragma once
// A stored Argon2id password hash in its encoded form, the one libsodium writes:
// "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$<salt>$<hash>", salt and hash in base64 without
// padding. Parse takes exactly that form and nothing else, so that Encode gives back the same
// text byte for byte.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

struct Argon2idHash {
    uint32_t memoryKiB = 0;
    uint32_t passes = 0;
    uint32_t lanes = 0;
    std::vector<unsigned char> salt;
    std::vector<unsigned char> hash;

    static std::optional<Argon2idHash> Parse(std::string_view encoded);
    std::string Encode() const;
};

}  // namespace server
