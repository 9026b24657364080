/*
 * Sets up one badge from the game's current comboCount: picture, sound, camera shake, score and
 * the tweens that end by returning the badge to its pool. The count must be at least 1 by then,
 * since 0 picks no picture and adds no points.
 */
#include "play/ComboEffect.h"

#include "core/GameObject.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "play/CtrGame.h"
#include "play/CtrUI.h"
#include "play/TiltCamera.h"
#include "pool/PoolManager.h"
#include "render/RenderTweens.h"
#include "tween/Tweens.h"

using namespace engine;

void ComboEffect::SetCombo() {
    CtrGame* game = CtrGame::instance();
    CtrUI* ui = CtrUI::instance();
    if (!game) return;
    int c = game->comboCount;
    // Combos count from 1 and sprites from 0; past the last sprite the badge keeps the picture it
    // had.
    if (ui && c >= 1 && c <= static_cast<int>(ui->spriteCombo.size())) {
        const Sprite* s = ui->spriteCombo[static_cast<size_t>(c - 1)];
        if (imageCombo) imageCombo->sprite = s;
        if (imageCombo_overay) imageCombo_overay->sprite = s;
    }
    SoundManager* sm = SoundManager::Instance();
    auto play = [sm](const std::string& clip) {
        if (sm) sm->PlayEffect(clip, 1);
    };
    if (c >= 10) {
        if (ui) ui->LuckyBonus();
        play(SoundList::sound_play_sfx_block6_dsstory());
    } else if (c == 1) {
        play(SoundList::sound_play_sfx_block1_destory());
        play(SoundList::sound_play_sfx_block6_dsstory());
    } else if (c <= 3) {
        play(SoundList::sound_play_sfx_block2_destory());
    } else if (c <= 5) {
        play(SoundList::sound_play_sfx_block3_destory());
    } else if (c <= 7) {
        play(SoundList::sound_play_sfx_block4_destory());
    } else {
        play(SoundList::sound_play_sfx_block5_destory());
    }
    if (imageCombo) Tweens::Kill(imageCombo);
    // The badge starts oversized and drops to 1: combo 4 begins at 4.5.
    float s = static_cast<float>(c) + 0.5f;
    transform().localScale = {s, s, s};
    if (TiltCamera* tilt = game->tiltCamera.Get()) tilt->Shaking(0.02f * static_cast<float>(c));
    Tweens::Kill(gameObject);
    Tweens::Scale(gameObject, 1.f, 0.15f).SetEase(Ease::OutBounce);
    // Points add up over the turn: three bricks give 10 + 20 + 30 = 60.
    game->turnScore += c * 10;
    // A reused badge comes back with the alpha its last fade left, so old fades are stopped and
    // alpha returns to 1.
    if (imageCombo_overay) Tweens::Kill(imageCombo_overay);
    if (imageCombo) imageCombo->color.a = 1;
    if (imageCombo_overay) {
        imageCombo_overay->color.a = 1;
        RenderTweens::Fade(imageCombo_overay, 0, 1.f).SetEase(Ease::Linear);
    }
    if (imageCombo) {
        GameObject* badge = gameObject;
        // The later of the two fades carries the despawn, 0.15 + 1 = 1.15 s from now, when the
        // overlay has already faded.
        RenderTweens::Fade(imageCombo, 0, 1.f)
            .SetEase(Ease::Linear)
            .SetDelay(0.15f)
            .OnComplete([badge] { PoolManager::Despawn(badge, 0); });
    }
}
