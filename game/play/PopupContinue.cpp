/*
 * Open brings the popup in and starts ScoreCo, which counts the score up and then reveals the
 * decline button. Click_Continue asks ADManager for a video, and the answer comes back through
 * OnVideo, which continues the game, hides the button or lets the player press again. isClick
 * blocks a second request while one is pending. UIReset belongs before Open, because it sets the
 * zero alpha and scales from which the opening tweens grow.
 */
#include "play/PopupContinue.h"

#include "ads/ADManager.h"
#include "core/Ref.h"
#include "core/Time.h"
#include "frame/CommonUI.h"
#include "frame/Data.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "play/ContinueLayout.h"
#include "play/CtrGame.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
void Toast(const char* text) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(text, 1.5f);
}
}  // namespace

void PopupContinue::UIReset() {
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        canvasGroup->alpha = 0;
    }
    for (GameObject* go : {btnNoThanks, popupBg}) {
        if (!go) continue;
        Tweens::Kill(go);
        go->transform.localScale = {0, 0, 0};
    }
}

void PopupContinue::Open() {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_continue_sfx_default);
    if (CtrGame* game = CtrGame::instance()) {
        game->isGameOver = true;
        if (textTurn) textTurn->text = "Turn " + std::to_string(game->turnCount);
    }
    if (textScore) textScore->text = "0";
    ContinueLayout::Fit(*this);
    gameObject->SetActive(true);
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        UiTweens::Fade(canvasGroup, 1, 0.15f).SetEase(Ease::OutCubic);
    }
    if (popupBg) {
        Tweens::Kill(popupBg);
        Tweens::Scale(popupBg, 1.f, 0.2f).SetEase(Ease::OutBack);
    }
    // Reopening during a count-up must not leave two ScoreCo routines writing the same label.
    StopAllCoroutines();
    StartCoroutine(ScoreCo());
}

Routine PopupContinue::ScoreCo() {
    PlayManager* pm = PlayManager::Instance();
    int score = pm ? pm->score : 0;
    animatedScore = 0;
    Tweens::Kill(this);
    // The tween moves animatedScore and the loop below copies it to the label: for a score of 1000
    // it reads about 500 after 0.25 s.
    Tweens::Int(this, &animatedScore, 0, score, 0.5f).SetEase(Ease::Linear);
    SoundManager* sm = SoundManager::Instance();
    if (sm) sm->PlayEffectLoop(SoundList::sound_result_sfx_score, Data::VolumeEffect());
    isCounting = true;
    for (float t = 0.5f; t > 0; t -= Time::deltaTime()) {
        if (textScore) textScore->text = Utility::ChangeThousandsSeparator(animatedScore);
        co_await NextFrame();
    }
    isCounting = false;
    if (sm) sm->StopEffectLoop();
    // The loop can end a frame short of the tween's last value, so the exact score is written
    // here.
    if (textScore) textScore->text = Utility::ChangeThousandsSeparator(score);
    // btnNoThanks appears about 1.5 s after opening: 0.5 s of counting and this pause.
    co_await Wait(1);
    if (btnNoThanks) Tweens::Scale(btnNoThanks, 1.f, 0.25f).SetEase(Ease::OutCubic);
}

void PopupContinue::OnDisable() {
    // A continue granted during the count-up closes the popup before the count-up ends; its
    // looping sound must not outlive it.
    if (!isCounting) return;
    isCounting = false;
    if (auto* sm = SoundManager::Existing()) sm->StopEffectLoop();
}

void PopupContinue::Close() {
    if (!canvasGroup) {
        gameObject->SetActive(false);
        return;
    }
    Tweens::Kill(canvasGroup);
    GameObject* popup = gameObject;
    UiTweens::Fade(canvasGroup, 1, 0.15f).SetEase(Ease::OutCubic).OnComplete([popup] {
        popup->SetActive(false);
    });
}

void PopupContinue::Click_Continue() {
    if (isClick) return;
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    // Set before the call: if the answer came within ShowRewardedVideo, setting it afterwards
    // would undo the reset in OnVideo and block further presses.
    isClick = true;
    Ref<PopupContinue> self = this;
    ads->ShowRewardedVideo([self](ShowAction result) {
        // The answer may come after the play scene is gone.
        if (PopupContinue* popup = self.Get()) popup->OnVideo(result);
    });
}

void PopupContinue::OnVideo(ShowAction result) {
    switch (result) {
        // The offer stands: the button stays and can be pressed again.
        case ShowAction::notready:
            isClick = false;
            break;
        case ShowAction::failed:
            isClick = false;
            Toast("failed to sea rewarded video");
            if (buttonContinue) buttonContinue->SetActive(false);
            ContinueLayout::Fit(*this);
            break;
        // isClick stays set here, so Click_Continue ignores later presses.
        case ShowAction::Finished:
            if (CtrGame* game = CtrGame::instance()) game->Continue();
            Toast("Continue");
            if (buttonContinue) buttonContinue->SetActive(false);
            break;
    }
}

void PopupContinue::Click_NoThanks() {
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_result);
}

void PopupContinue::Fields(FieldVisitor& v) {
    v.Field("isClick", isClick);
}
