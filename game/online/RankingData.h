#pragma once
// One entry of the top ten as held in memory.
#include <cstdint>
#include <string>

struct RankingData {
    std::string fullname;
    int32_t score = 0;
};
