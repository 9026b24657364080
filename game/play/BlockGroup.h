#pragma once
// One row of the field: draws how many cells it gets, places them in random slots and slides
// down one line per turn.
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"

class BlockBase;

class BlockGroup : public engine::Component {
public:
    std::vector<BlockBase*> blockBases;
    int id = 0;
    BlockBase* blockBase = nullptr;

    void SetBlockGroup(int num, int health);
    int GetBlockCount();
    void Move(float time);
    void Destory(bool isContinue);

    // The number of cells for turn t and a draw r in 0..99.
    static int BlockCountFor(int turn, int r);

    void Fields(engine::FieldVisitor& v) override;
};
