#pragma once
// The skin panel's rows, one per skin of BallSkinTable in its order (skin 0 is the player's from
// the start; some are free after three videos), and their pictures "skin_" + name. Skin i is
// also play ball i.
#include <vector>

#include "BallSkinData.h"
#include "Sprite.h"

namespace BallSkins {
std::vector<BallSkinData> Table();
// The picture of every skin of the table, named "skin_" + its name, in table order.
std::vector<const engine::Sprite*> Pictures(const std::vector<BallSkinData>& table);
}  // namespace BallSkins
