/*
 * Runs a brick from its fade-in to its last hit. SetData picks a starting picture tier from the
 * turn number, and InDamage takes off health, counts the combo on a kill and picks the tier again
 * from what is left. Reset stops the tweens and leaves the brick transparent and raised, which is
 * the state the next SetData animates from.
 */
#include "play/Block.h"

#include "core/GameObject.h"
#include "frame/PlayManager.h"
#include "frame/Utility.h"
#include "play/Ball.h"
#include "play/ComboEffect.h"
#include "play/CtrBlock.h"
#include "play/CtrGame.h"
#include "play/CtrPool.h"
#include "pool/PoolManager.h"
#include "render/RenderTweens.h"
#include "tween/Tweens.h"

using namespace engine;

int Block::SpriteCount() const {
    CtrBlock* field = CtrBlock::instance();
    return field ? static_cast<int>(field->blockSprites.size()) : 1;
}

void Block::ShowSprite(int index) {
    CtrBlock* field = CtrBlock::instance();
    if (!field || field->blockSprites.empty() || !mySprite) return;
    // Callers pass computed tiers, so the index is clamped to the list here.
    if (index < 0) index = 0;
    if (index >= static_cast<int>(field->blockSprites.size()))
        index = static_cast<int>(field->blockSprites.size()) - 1;
    shownSprite = index;
    mySprite->sprite = field->blockSprites[static_cast<size_t>(index)];
}

void Block::SetData(int health) {
    bHealth = health;
    CtrGame* game = CtrGame::instance();
    float t = static_cast<float>(game ? game->turnCount : 1);
    // With the default values a brick gains 0.21 of a tier per turn: turn 10 gives 2.1 and shows
    // picture 2. The fraction is kept for the arithmetic in InDamage.
    bSpriteCount = valueB * t + valueA * t;
    float top = static_cast<float>(SpriteCount() - 1);
    if (bSpriteCount > top) bSpriteCount = top;
    ShowSprite(static_cast<int>(bSpriteCount));
    if (shadow) RenderTweens::Fade(shadow, 1, 0.2f).SetEase(Ease::OutCubic);
    if (mySprite) RenderTweens::Fade(mySprite, 1, 0.2f).SetEase(Ease::OutCubic);
    if (textHealht) RenderTweens::Fade(textHealht, 1, 0.2f).SetEase(Ease::OutCubic);
    Tweens::LocalMoveY(gameObject, 0, 0.2f).SetEase(Ease::OutCubic);
    BlockBase::SetData(health);
}

void Block::Reset() {
    Tweens::Kill(gameObject);
    if (shadow) {
        Tweens::Kill(shadow);
        shadow->color.a = 0;
    }
    if (mySprite) {
        // The fade was started on the renderer and the squeeze on its object, so each target has
        // to be stopped.
        Tweens::Kill(mySprite);
        Tweens::Kill(mySprite->gameObject);
        mySprite->color.a = 0;
        mySprite->transform().localScale = {1, 1, 1};
    }
    if (textHealht) {
        Tweens::Kill(textHealht);
        textHealht->color.a = 0;
    }
    // SetData slides the brick from this height down to 0.
    transform().localPosition.y = 0.3f;
}

void Block::HitFx() {
    if (textHealht) {
        GameObject* text = textHealht->gameObject;
        Tweens::Kill(text);
        // Starting again from the resting scale keeps quick hits from building on a half-grown
        // number.
        text->transform.localScale = {0.1f, 0.1f, 0.1f};
        Tweens::Scale(text, 0.125f, 0.05f).SetEase(Ease::OutCubic).OnComplete([text] {
            Tweens::Scale(text, 0.1f, 0.05f).SetEase(Ease::OutCubic);
        });
    }
    if (fxHit) fxHit->Play();
    if (mySprite) {
        GameObject* image = mySprite->gameObject;
        Tweens::Kill(image);
        Tweens::Scale(image, kHitSqueeze, 0.1f).SetEase(Ease::OutCubic).OnComplete([image] {
            Tweens::Scale(image, 1.f, 0.1f).SetEase(Ease::OutCirc);
        });
    }
}

void Block::InDamage(const Collision2D& collision) {
    HitFx();
    Ball* ball = collision.gameObject ? collision.gameObject->GetComponent<Ball>() : nullptr;
    // Anything that hits without being a Ball costs one point.
    blockHealth -= ball ? ball->damage : 1;
    if (textHealht) textHealht->text = Utility::ChangeThousandsSeparator(blockHealth);
    if (blockHealth <= 0) {
        CtrGame* game = CtrGame::instance();
        // The count stops rising here once it reaches 10.
        if (game && game->comboCount <= 9) game->comboCount += 1;
        PlayManager* pm = PlayManager::Instance();
        if (game && pm && game->comboCount > pm->countHighestCombo)
            pm->countHighestCombo = game->comboCount;
        if (CtrPool* pool = CtrPool::instance()) {
            if (GameObject* badge =
                    PoolManager::Spawn(pool->pComboEffect, transform().position(), 0))
                if (ComboEffect* combo = badge->GetComponent<ComboEffect>()) combo->SetCombo();
        }
        // Damage beyond the last point is cut off, so the tier choice below never sees a negative
        // health.
        blockHealth = 0;
        Destory();
        if (CtrBlock* field = CtrBlock::instance()) field->CheckAllClear();
    }
    // The image steps down through the tiers in proportion to the health left.
    if (bSpriteCount >= static_cast<float>(bHealth)) {
        // There are no more points than tiers, so each point left stands for one picture: 2 left
        // shows picture 1.
        ShowSprite(std::max(blockHealth - 1, 0));
    } else if (bSpriteCount > 0) {
        // With 20 health and a tier value of 4.2, a tier spans about 4.76 points, so 10 left gives
        // 2.1 and picture 2. The test above keeps a zero tier value out of the division.
        float perTier = static_cast<float>(bHealth) / bSpriteCount;
        ShowSprite(static_cast<int>(static_cast<float>(blockHealth) / perTier));
    } else {
        ShowSprite(0);
    }
}

void Block::Fields(FieldVisitor& v) {
    BlockBase::Fields(v);
    v.Field("bHealth", bHealth);
    v.Field("bSpriteCount", bSpriteCount);
    v.Field("shownSprite", shownSprite);
}
