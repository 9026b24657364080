#pragma once
// One ball skin's record in the skin panel's table.
#include <string>

#include "frame/CostType.h"

struct BallSkinData {
    // The skin's position in the table, set by the panel (0 first); also its play ball's number.
    int id = 0;
    // Owned; recomputed by the list entry from the stored flags.
    bool isUnlock = false;
    // Shown in the list; the picture is "skin_" + ballName.
    std::string ballName;
    CostType costType = CostType::Default;
    // Price in coins or gems.
    int cost = 0;
};
