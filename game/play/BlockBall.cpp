/*
 * Handles a pickup that a ball collects by touching it. The first touch takes it out of its group,
 * switches its trigger off, recolours it and adds it to the player's list, then drops it to the
 * shooter's height. SetData undoes the collected look and turns the trigger on again for the next
 * use.
 */
#include "BlockBall.h"

#include <algorithm>

#include "BlockGroup.h"
#include "CtrBlock.h"
#include "CtrGame.h"
#include "CtrPool.h"
#include "GameObject.h"
#include "PlayField.h"
#include "Player.h"
#include "PoolManager.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "SpriteRenderer.h"
#include "Tweens.h"

using namespace engine;

namespace {
// A collected pickup waits by the shooter smaller and green, so it never reads as a ball.
const Color kCollected{0.45f, 1, 0.65f, 1};
constexpr float kCollectedScale = 0.7f;
}  // namespace

void BlockBall::SetData(int health) {
    if (trigger) trigger->SetEnabled(true);
    if (mySprite) {
        mySprite->color = {1, 1, 1, 1};
        mySprite->transform().localScale = {1, 1, 1};
    }
    transform().localPosition.y = 0;
    if (fxLoop) {
        fxLoop->gameObject->SetActive(true);
        fxLoop->Play();
    }
    BlockBase::SetData(health);
}

void BlockBall::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject->CompareTag("Ball") || isDestory) return;
    // The disabled trigger doubles as the collected mark, so a second ball cannot add the pickup
    // to the player's list twice.
    if (trigger && !trigger->enabled()) return;  // already collected this volley
    if (BlockGroup* g = blockGroup.Get()) {
        auto& cells = g->blockBases;
        // The pickup leaves the list before CheckAllClear runs, so its group no longer counts it
        // by then.
        cells.erase(std::remove(cells.begin(), cells.end(), this), cells.end());
    }
    if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();
    if (fxGet) fxGet->Play();
    if (trigger) trigger->SetEnabled(false);
    if (CtrPool* pool = CtrPool::instance())
        if (GameObject* fx = PoolManager::Spawn(pool->pFxBallGet, transform().position(), 0))
            PoolManager::Despawn(fx, 1.f);
    if (fxLoop) fxLoop->gameObject->SetActive(false);
    if (mySprite) {
        mySprite->color = kCollected;
        mySprite->transform().localScale = {kCollectedScale, kCollectedScale, 1};
    }
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_play_sfx_addball, 1);
    Player* player = Player::instance();
    if (player) player->addBallBlock.push_back(this);
    // It leaves its row so that it no longer slides with it.
    if (CtrGame* game = CtrGame::instance()) transform().SetParent(game->gameObject);
    // The fall takes a tenth of a second per unit of height: from 4 units above the shooter it
    // lasts 0.4 s.
    float height = transform().position().y;
    float shooterHeight = player ? player->nextPosition.y : PlayField::kShooterY;
    Tweens::MoveY(gameObject, PlayField::kShooterY, (height - shooterHeight) * 0.1f)
        .SetEase(Ease::InCubic);
}
