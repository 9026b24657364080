/*
 * Table turns the static skin table into panel rows, and Pictures gives one sprite per row: from a
 * store kept for the run, then from ArtCache, and drawn only when both miss.
 */
#include "BallSkins.h"

#include <map>
#include <memory>
#include <string>

#include "ArtCache.h"
#include "BallSkinTable.h"

namespace BallSkins {

std::vector<BallSkinData> Table() {
    std::vector<BallSkinData> rows;
    for (int i = 0; i < BallSkinTable::kCount; ++i) {
        const BallSkinTable::Skin& skin = BallSkinTable::Get(i);
        // The id stays 0 until the panel numbers the rows; only a Default cost type starts
        // unlocked.
        rows.push_back(
            {0, skin.costType == CostType::Default, skin.name, skin.costType, skin.cost});
    }
    return rows;
}

std::vector<const engine::Sprite*> Pictures(const std::vector<BallSkinData>& table) {
    // Drawn once for the run, under the names the list looks them up by.
    static std::map<std::string, std::unique_ptr<engine::Sprite>> drawn;
    std::vector<const engine::Sprite*> pictures;
    for (size_t i = 0; i < table.size(); ++i) {
        std::string name = "skin_" + table[i].ballName;
        // The map owns each sprite for the rest of the run, so the raw pointers handed out stay
        // valid.
        std::unique_ptr<engine::Sprite>& slot = drawn[name];
        if (!slot) {
            slot = std::make_unique<engine::Sprite>();
            slot->name = name;
            if (!ArtCache::Load(name, *slot)) {
                // The row index picks the drawing, so rows must keep BallSkinTable order.
                slot->image = BallSkinTable::Picture(static_cast<int>(i));
                ArtCache::Store(name, *slot);
            }
        }
        pictures.push_back(slot.get());
    }
    return pictures;
}

}  // namespace BallSkins
