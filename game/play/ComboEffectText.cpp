/*
 * Plays the two bonus cards and pays their points into turnScore. AllClear and Lucky set their
 * flags and start a coroutine that pops a card in, fades it and hides it again. The cards take
 * turns: AllClearCo waits while isLucky is set, and LuckyCo clears it when its card is done. The
 * banner's isAllClear marks a clear in the current turn, whereas CtrGame's flag of the same name
 * carries it into the next one, where it doubles the bonus.
 */
#include "play/ComboEffectText.h"

#include "core/GameObject.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "play/CtrGame.h"
#include "play/CtrUI.h"
#include "play/TiltCamera.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
void Play(const char* clip) {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
GameObject* ParentOf(Component* c) {
    return c ? c->transform().parent() : nullptr;
}
}  // namespace

void ComboEffectText::UIReset() {
    // The pop-in scales the text's parent, so that is what starts at zero, not the text.
    if (GameObject* p = ParentOf(textAllClear)) p->transform.localScale = {0, 0, 0};
    if (imageLucky) imageLucky->transform().localScale = {0, 0, 0};
}

void ComboEffectText::AllClear() {
    allClearCount += 1;
    isAllClear = true;
    gameObject->SetActive(true);
    if (animAllClear) animAllClear->gameObject->SetActive(true);
    CtrGame* game = CtrGame::instance();
    // CtrGame::NextTurnMoveEnd moves the flag over between turns, so here it still tells of the
    // turn before.
    bool streak = game && game->isAllClear;
    if (streak) {
        Play(allClearCount == 2 ? SoundList::sound_play_sfx_allclearbonus2
                                : SoundList::sound_play_sfx_allclearbonus1);
        if (animAllClear) animAllClear->SetSkin("x2");
    } else if (animAllClear) {
        animAllClear->SetSkin("None");
    }
    if (animAllClear) animAllClear->SetToSetupPose();
    StartCoroutine(AllClearCo());
}

Routine ComboEffectText::AllClearCo() {
    if (CtrUI* ui = CtrUI::instance()) ui->Click_ReturnBall();
    // The all-clear card never overlaps the lucky card.
    while (isLucky) co_await NextFrame();
    CtrGame* game = CtrGame::instance();
    if (game && game->tiltCamera) game->tiltCamera->Shaking(0.1f);
    if (textAllClear) {
        textAllClear->gameObject->SetActive(true);
        // Stops a fade left from an earlier card, which would otherwise pull the alpha down from 1
        // again.
        Tweens::Kill(textAllClear);
        textAllClear->color.a = 1;
    }
    // A first clear on turn 7 pays 100 and another on turn 8 pays 200; after a turn without a
    // clear it is 100 again.
    int bonus = game && game->isAllClear ? 200 : 100;
    if (game) game->turnScore += bonus;
    Play(SoundList::sound_play_sfx_lucky);
    if (textAllClear) textAllClear->text = "+" + Utility::ChangeThousandsSeparator(bonus);
    if (animAllClear) animAllClear->PlayAnimation(0, "animation", false);
    if (GameObject* parent = ParentOf(textAllClear)) {
        Tweens::Kill(parent);
        parent->transform.localScale = {0, 0, 0};
        Text* text = textAllClear;
        Tweens::Scale(parent, 1.f, 0.2f).SetEase(Ease::OutBack).OnComplete([text] {
            UiTweens::Fade(text, 0, 0.25f).SetEase(Ease::OutCubic).SetDelay(1.5f);
        });
    }
    // The pop-in of 0.2 s and the delay of 1.5 s start the fade at 1.7 s, and the card is switched
    // off at 1.8 s, so these times have to be changed together.
    co_await Wait(1.8);
    if (animAllClear) animAllClear->gameObject->SetActive(false);
    if (textAllClear) {
        textAllClear->gameObject->SetActive(false);
        textAllClear->color.a = 1;
    }
    if (GameObject* parent = ParentOf(textAllClear)) parent->transform.localScale = {0, 0, 0};
}

void ComboEffectText::Lucky() {
    // Set before the coroutine starts, so an all clear in the same frame already waits.
    isLucky = true;
    gameObject->SetActive(true);
    if (animLucky) animLucky->gameObject->SetActive(true);
    StartCoroutine(LuckyCo());
}

Routine ComboEffectText::LuckyCo() {
    co_await NextFrame();
    if (CtrGame* game = CtrGame::instance()) game->turnScore += 200;
    Play(SoundList::sound_play_sfx_allclearbonus0);
    if (fxShot) fxShot->Play();
    if (PlayManager* pm = PlayManager::Instance()) pm->CameraSound();
    if (imageLucky) {
        GameObject* card = imageLucky->gameObject;
        CanvasGroup* group = imageLucky;
        Tweens::Kill(card);
        Tweens::Kill(group);
        group->alpha = 1;
        card->transform.localScale = {0, 0, 0};
        card->SetActive(true);
        Tweens::Scale(card, 1.f, 0.2f).SetEase(Ease::OutBack).OnComplete([group] {
            UiTweens::Fade(group, 0, 0.25f).SetEase(Ease::OutCubic).SetDelay(1.25f);
        });
    }
    if (animLucky) animLucky->PlayAnimation(0, "animation", false);
    co_await Wait(1.5);
    // Lets a waiting AllClearCo go on at its next frame check.
    isLucky = false;
    if (animLucky) animLucky->gameObject->SetActive(false);
    if (imageLucky) {
        imageLucky->gameObject->SetActive(false);
        imageLucky->alpha = 1;
    }
}

void ComboEffectText::Fields(FieldVisitor& v) {
    v.Field("isAllClear", isAllClear);
    v.Field("allClearCount", allClearCount);
    v.Field("isLucky", isLucky);
}
