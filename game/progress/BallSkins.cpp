#include "BallSkins.h"

#include <map>
#include <memory>
#include <string>
#include "ArtGenerator.h"

namespace BallSkins {

std::vector<BallSkinData> Table() {
    using C = CostType;
    // Prices climb from a few hundred coins to a few dozen gems; the faces and the sky pieces
    // are the prizes.
    return {
        {0, true, "Classic", C::Default, 0},   {0, false, "Cherry", C::Coin, 300},
        {0, false, "Tangerine", C::Coin, 300}, {0, false, "Lemon", C::Coin, 500},
        {0, false, "Mint", C::Ads, 0},         {0, false, "Sky", C::Coin, 500},
        {0, false, "Grape", C::Coin, 800},     {0, false, "Bubblegum", C::Ads, 0},
        {0, false, "Ocean", C::Coin, 1000},    {0, false, "Sunrise", C::Coin, 1200},
        {0, false, "Yin Yang", C::Gem, 10},    {0, false, "Racer", C::Coin, 1500},
        {0, false, "Candy", C::Ads, 0},        {0, false, "Pinstripe", C::Coin, 2000},
        {0, false, "Target", C::Coin, 2500},   {0, false, "Saturn", C::Gem, 25},
        {0, false, "Lagoon", C::Coin, 3000},   {0, false, "Nightstar", C::Gem, 15},
        {0, false, "Rockstar", C::Coin, 4000}, {0, false, "Starry", C::Gem, 20},
        {0, false, "Sunny", C::Ads, 0},        {0, false, "Winky", C::Coin, 5000},
        {0, false, "Wow", C::Gem, 30},         {0, false, "Shades", C::Gem, 40},
        {0, false, "Eyeball", C::Ads, 0},      {0, false, "Sunset", C::Gem, 50},
        {0, false, "Galaxy", C::Gem, 60},
    };
}

std::vector<const engine::Sprite*> Pictures(const std::vector<BallSkinData>& table) {
    // Drawn once for the run, under the names the list looks them up by.
    static std::map<std::string, std::unique_ptr<engine::Sprite>> drawn;
    std::vector<const engine::Sprite*> pictures;
    for (size_t i = 0; i < table.size(); ++i) {
        std::string name = "skin_" + table[i].ballName;
        std::unique_ptr<engine::Sprite>& slot = drawn[name];
        if (!slot) {
            slot = std::make_unique<engine::Sprite>();
            slot->name = name;
            slot->image = engine::ArtGenerator::Ball(static_cast<int>(i));
        }
        pictures.push_back(slot.get());
    }
    return pictures;
}

}  // namespace BallSkins
