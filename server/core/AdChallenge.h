#pragma once
// The ad-view challenge: the server hands out a random number c, the game answers with
// c * factor - offset in 32-bit two's-complement arithmetic. The defaults are the game's own.
#include <cstdint>

namespace server {

struct AdChallenge {
    int32_t factor = 7;
    int32_t offset = 1931;

    int32_t KeyFor(int32_t challenge) const {
        uint32_t key = static_cast<uint32_t>(challenge) * static_cast<uint32_t>(factor) -
                       static_cast<uint32_t>(offset);
        return static_cast<int32_t>(key);
    }
};

}  // namespace server
