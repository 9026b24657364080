#pragma once
// The profile page's icons: their prices (icon 0 is the player's from the start) and their
// pictures, round badges drawn in code.
#include <string>
#include <vector>

#include "frame/CostType.h"
#include "render/Sprite.h"

namespace ProfileIcons {
struct Offer {
    CostType costType;
    int cost;
};
// One offer per icon, in icon order; as many as GameData::kIconCount.
const std::vector<Offer>& Offers();
// The picture of icon `number`; a number that names no icon shows icon 0.
const engine::Sprite* Picture(int number);
// What icon `number` shows, in a word ("Fox"); empty for a number that names no icon.
std::string Name(int number);
}  // namespace ProfileIcons
