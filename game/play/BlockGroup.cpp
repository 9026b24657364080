/*
 * Fills a row with cells, slides it down the field and takes it apart at the end. SetBlockGroup
 * draws a cell count from the turn, then spawns pooled cells into slots that CtrBlock has just
 * shuffled. Move runs once per turn, and a row that reaches the last line destroys itself. Cells
 * take themselves out of blockBases while being destroyed, so loops over that list must expect it
 * to shrink.
 */
#include "play/BlockGroup.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Random.h"
#include "play/BlockBase.h"
#include "play/CtrBlock.h"
#include "play/CtrGame.h"
#include "play/CtrPool.h"
#include "pool/PoolManager.h"
#include "tween/Tweens.h"

using namespace engine;

// Takes the first band whose lastTurn covers t, then the first bound that r does not exceed. Turn
// 15 with r = 40 uses {5, 35, 75, 99}: 40 passes 5 and 35 and stops at 75, index 2, giving 2 + 2 =
// 4 cells. Bands must stay sorted by lastTurn. Each one ends its bounds at 99, so a draw of 0 to
// 99 stops before the zero-filled rest; turns past 300 get 6.
int BlockGroup::BlockCountFor(int t, int r) {
    struct Band {
        int lastTurn;
        int bounds[5];  // the highest r of each count, from the band's smallest count up
        int firstCount;
    };
    static const Band kBands[] = {
        {10, {20, 50, 99}, 2},     {20, {5, 35, 75, 99}, 2}, {30, {25, 60, 85, 99}, 3},
        {40, {10, 40, 75, 99}, 3}, {50, {5, 35, 75, 99}, 3}, {60, {30, 70, 99}, 4},
        {70, {25, 65, 99}, 4},     {90, {20, 60, 99}, 4},    {100, {15, 55, 99}, 4},
        {200, {40, 99}, 5},        {300, {30, 99}, 5},
    };
    for (const Band& b : kBands) {
        if (t > b.lastTurn) continue;
        for (int i = 0; i < 5; ++i)
            if (r <= b.bounds[i]) return b.firstCount + i;
        return 6;
    }
    return 6;
}

int BlockGroup::GetBlockCount() {
    CtrGame* game = CtrGame::instance();
    return BlockCountFor(game ? game->turnCount : 1, Random::Range(0, 100));
}

void BlockGroup::SetBlockGroup(int num, int health) {
    id = num;
    CtrBlock* field = CtrBlock::instance();
    CtrPool* pool = CtrPool::instance();
    if (!field || !pool) return;
    field->ShuffleSlot();
    int n = GetBlockCount();
    for (int i = 0; i < static_cast<int>(field->firstTransform.size()) && i < n; ++i) {
        // The first slot of the shuffled list gets the extra ball, so a row of n cells has one
        // pickup and n - 1 bricks.
        const Template* t = i == 0 ? pool->pBlockAddBall : pool->pBlockDefault;
        GameObject* cell = PoolManager::Spawn(t, {}, 0);
        if (!cell) continue;
        blockBase = cell->GetComponent<BlockBase>();
        if (!blockBase) continue;
        blockBase->Reset();
        // The cell keeps the drop-in height its reset gave it above the slot.
        float dropIn = cell->transform.localPosition.y;
        cell->transform.SetParent(gameObject);
        blockBases.push_back(blockBase);
        GameObject* slot = field->firstTransform[static_cast<size_t>(i)];
        Vector3 p = slot ? slot->transform.position() : Vector3{};
        cell->transform.SetPosition(p);
        cell->transform.localPosition.y += dropIn;
        blockBase->blockGroup = this;
        blockBase->SetData(health);
    }
}

void BlockGroup::Move(float time) {
    id += 1;
    CtrBlock* field = CtrBlock::instance();
    if (!field || field->transfomY.empty()) return;
    int line = std::min(id, static_cast<int>(field->transfomY.size()) - 1);
    GameObject* anchor = field->transfomY[static_cast<size_t>(line)];
    Vector3 target = anchor ? anchor->transform.position() : transform().position();
    Tweens::Move(gameObject, target, time).SetEase(Ease::InOutSine).OnComplete([this] {
        CtrBlock* f = CtrBlock::instance();
        if (f && id >= static_cast<int>(f->transfomY.size()) - 1) Destory(false);
    });
}

void BlockGroup::Destory(bool isContinue) {
    size_t k = blockBases.size();
    for (size_t i = 0; i < k && !blockBases.empty(); ++i) {
        BlockBase* first = blockBases.front();
        size_t before = blockBases.size();
        first->Destory();
        // A cell that was already removed would not leave the list; never loop on it.
        if (blockBases.size() == before) blockBases.erase(blockBases.begin());
    }
    // A row that was already empty when it reached the last line goes without ending the game.
    if (k > 0 && !isContinue)
        if (CtrGame* game = CtrGame::instance()) game->GameOver();
    blockBases.clear();
    if (CtrBlock* field = CtrBlock::instance()) {
        auto& rows = field->blockGroups;
        rows.erase(std::remove(rows.begin(), rows.end(), this), rows.end());
    }
    PoolManager::Despawn(gameObject, 0);
}

void BlockGroup::Fields(FieldVisitor& v) {
    v.Field("id", id);
    v.Count("blockBases", blockBases.size());
}
