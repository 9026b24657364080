#pragma once
// This game's record inside the account, as sent to the server.
#include <cstdint>

struct Bricks {
    int32_t highScore = 0;
    int32_t gems = 0;
};
