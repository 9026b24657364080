#include "play/CtrBlock.h"

#include "core/Log.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "play/BlockBase.h"
#include "play/BlockGroup.h"
#include "play/CtrGame.h"
#include "play/CtrPool.h"
#include "play/CtrUI.h"
#include "play/Instance.h"
#include "pool/PoolManager.h"

using namespace engine;

Ref<CtrBlock> CtrBlock::_instance;
CtrBlock* CtrBlock::instance() {
    return LazyInstance(_instance);
}

void CtrBlock::SpwanBlock(int numY, int health) {
    CtrPool* pool = CtrPool::instance();
    if (!pool || numY < 0 || numY >= static_cast<int>(transfomY.size())) {
        Log::Error("SpwanBlock: no row line " + std::to_string(numY));
        return;
    }
    GameObject* row = PoolManager::Spawn(
        pool->pBlockGroups, transfomY[static_cast<size_t>(numY)]->transform.position(), 0);
    BlockGroup* group = row ? row->GetComponent<BlockGroup>() : nullptr;
    if (!group) return;
    blockGroups.push_back(group);
    group->SetBlockGroup(numY, health);
}

void CtrBlock::ShuffleSlot() {
    // SetBlockGroup fills slots from the front of this list, so its order decides where cells
    // land.
    firstTransform = Utility::ShuffleList(firstTransform);
}

void CtrBlock::NextTurn(float time) {
    if (auto* sm = SoundManager::Instance())
        sm->PlayEffect(SoundList::sound_play_sfx_block_down, 1);
    StartCoroutine(NextTurnCo(time));
}

Routine CtrBlock::NextTurnCo(float time) {
    // Copy first: a row that reaches the last line leaves the list when its move ends.
    std::vector<BlockGroup*> rows = blockGroups;
    for (BlockGroup* g : rows) g->Move(time);
    co_await Wait(time);
    CtrGame* game = CtrGame::instance();
    SpwanBlock(0, game ? game->turnCount : 1);
    if (game) game->NextTurnMoveEnd();
}

void CtrBlock::DestroyContinueBlock() {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_sfx_revival, 1);
    // Each row leaves the list as it is destroyed, so front() is then the next oldest; passing
    // true keeps it from ending the game.
    for (int i = 0; i < 4 && !blockGroups.empty(); ++i) blockGroups.front()->Destory(true);
}

void CtrBlock::CheckAllClear() {
    // Emptied rows stay listed until the last line, so cells decide, not rows; an extra ball still
    // in its row also blocks the bonus.
    for (BlockGroup* g : blockGroups)
        if (!g->blockBases.empty()) return;
    if (CtrUI* ui = CtrUI::instance()) ui->AllClear();
}

void CtrBlock::Fields(FieldVisitor& v) {
    v.Count("transfomY", transfomY.size());
    v.Count("firstTransform", firstTransform.size());
    v.Count("blockGroups", blockGroups.size());
    v.Count("blockSprites", blockSprites.size());
}
