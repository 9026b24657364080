#pragma once
// Every ball skin, in the order of its stored number: its name in the skin panel, how it is paid
// for, its picture, and the glow and the streak it shows in play. This table is the only
// description of a skin; the skin panel, the shop's prices, the play ball and its effects all
// read it, and the number of skins is the stored record's range (GameData::kBallSkin).
#include "CostType.h"
#include "GameData.h"
#include "RenderTypes.h"

namespace engine {
class ArtCanvas;
}

class BallSkinTable {
public:
    struct Skin {
        const char* name;
        CostType costType;
        int cost;  // coins or gems; 0 for the first skin and the ones videos unlock
        void (*paint)(engine::ArtCanvas&);  // on a kBallSize square canvas
        engine::Color glow;                 // alpha 0 for none
        engine::Color streak;               // alpha 0 for none
    };
    static constexpr int kCount = GameData::kBallSkinCount;
    static constexpr int kBallSize = 64;

    // Skin `skin`; a number outside the table reads as skin 0.
    static const Skin& Get(int skin);
    // Its picture, kBallSize square, drawn afresh on every call.
    static engine::Image Picture(int skin);
};
