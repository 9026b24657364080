#pragma once
// The field of rows: the row lines, the slots of the top line, the live rows (oldest first) and the
// brick images. Spawns a row each turn, slides the rows down, clears rows for a continue and
// notices an emptied field.
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "render/Sprite.h"

class BlockGroup;

class CtrBlock : public engine::Component {
public:
    static CtrBlock* instance();

    std::vector<engine::GameObject*> transfomY;
    std::vector<engine::GameObject*> firstTransform;
    std::vector<BlockGroup*> blockGroups;
    std::vector<const engine::Sprite*> blockSprites;

    void SpwanBlock(int numY, int health);
    void ShuffleSlot();
    void NextTurn(float time);
    void DestroyContinueBlock();
    void CheckAllClear();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine NextTurnCo(float time);
    static engine::Ref<CtrBlock> _instance;
};
