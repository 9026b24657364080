/*
 * Runs the rocket's cycle of charging, aiming and launching. CheckRocketCoolTime adds steps until
 * SetFillAmount sees a full count and calls Reload, which arms the button. Click_Rocket swaps the
 * shooter for the target overlay; from there Cancel gives the charge back, while Click_Rocket_Area
 * spends it and fires. isRocketReady is set by Reload and cleared by an accepted click.
 */
#include "ButtonRocket.h"

#include "CtrGame.h"
#include "CtrPool.h"
#include "CtrUI.h"
#include "FirstRunHint.h"
#include "PoolManager.h"
#include "Roket.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Tweens.h"
#include "UiTweens.h"

using namespace engine;

namespace {
void Play(const char* clip) {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
void ShowBallCountLabel(bool show) {
    if (CtrUI* ui = CtrUI::instance())
        if (ui->textBallCount) ui->textBallCount->gameObject->SetActive(show);
}
}  // namespace

void ButtonRocket::CheckRocketCoolTime() {
    // Steps stop while armed, so charge does not pile up beyond one rocket.
    if (isRocketReady) return;
    reloadCount += 1;
    SetFillAmount();
}

void ButtonRocket::SetFillAmount() {
    if (rocketFiilAmount) {
        Tweens::Kill(rocketFiilAmount);
        // With the default maximum of 25, a count of 10 fills the bar to 0.4; a maximum of 0 or
        // less counts as full instead of dividing by it.
        float target = reloadMaxCount > 0 ? reloadCount / reloadMaxCount : 1.f;
        UiTweens::Fill(rocketFiilAmount, target, 0.15f).SetEase(Ease::InOutCubic);
    }
    if (reloadCount >= reloadMaxCount) {
        Play(SoundList::sound_rocket_sfx_cool);
        Reload();
    }
}

void ButtonRocket::Reload() {
    reloadCount = reloadMaxCount;
    if (rocketFiilAmount)
        if (GameObject* indicator = rocketFiilAmount->transform().GetChild(0))
            indicator->SetActive(true);
    if (imageRocket) imageRocket->color.a = 1;
    isRocketReady = true;
    if (fxRocketOn) fxRocketOn->Play();
    if (FirstRunHint* hint = FirstRunHint::instance()) hint->RocketCharged();
}

void ButtonRocket::Click_Rocket() {
    CtrGame* game = CtrGame::instance();
    if ((game && game->IsLock()) || !isRocketReady) return;
    // Disarmed at once, so a second press cannot open the overlay again.
    isRocketReady = false;
    if (FirstRunHint* hint = FirstRunHint::instance()) hint->RocketUsed();
    Play(SoundList::sound_rocket_sfx_ready);
    if (shooter) shooter->SetActive(false);
    ShowBallCountLabel(false);
    if (rocketArea) rocketArea->SetActive(true);
    reloadCount = reloadMaxCount;
    if (buttonClose) buttonClose->SetActive(true);
    gameObject->SetActive(false);
}

void ButtonRocket::Cancel() {
    if (rocketArea) rocketArea->SetActive(false);
    if (buttonClose) buttonClose->SetActive(false);
    gameObject->SetActive(true);
    // Closing the overlay also brings back the shooter and its ball count.
    if (shooter) shooter->SetActive(true);
    ShowBallCountLabel(true);
    // Reload arms the button again with a full count, so closing the overlay costs no charge.
    Reload();
}

void ButtonRocket::Click_Rocket_Area(int num) {
    // An index outside the list changes nothing: the overlay stays open and the charge is kept.
    if (num < 0 || num >= static_cast<int>(rokectShotPos.size())) return;
    Play(SoundList::sound_rocket_sfx_launch);
    if (buttonClose) buttonClose->SetActive(false);
    if (rocketFiilAmount)
        if (GameObject* indicator = rocketFiilAmount->transform().GetChild(0))
            indicator->SetActive(false);
    if (imageRocket) imageRocket->color.a = 0.5f;
    if (rocketFiilAmount) {
        // A fill tween still running from an earlier step would overwrite the zero.
        Tweens::Kill(rocketFiilAmount);
        rocketFiilAmount->fillAmount = 0;
    }
    reloadCount = 0;
    SetFillAmount();
    gameObject->SetActive(true);
    if (shooter) shooter->SetActive(true);
    ShowBallCountLabel(true);
    Vector3 anchor = rokectShotPos[static_cast<size_t>(num)]->transform.position();
    if (CtrPool* pool = CtrPool::instance())
        if (GameObject* rocket = PoolManager::Spawn(pool->pRoket, {anchor.x, anchor.y - 3.f, 0}, 0))
            if (Roket* r = rocket->GetComponent<Roket>()) r->SetRoket();
    if (rocketArea) rocketArea->SetActive(false);
}

void ButtonRocket::Fields(FieldVisitor& v) {
    v.Field("isRocketReady", isRocketReady);
    v.Field("reloadCount", reloadCount);
    v.Field("reloadMaxCount", reloadMaxCount);
}
