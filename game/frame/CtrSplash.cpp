/*
 * Runs the splash as one coroutine: logo in and out, fade flag, a short wait, then the home scene.
 */
#include "frame/CtrSplash.h"

#include "frame/Data.h"
#include "frame/PlayManager.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

void CtrSplash::Awake() {
    // Replaces the base step: the splash never registers as the current controller.
    if (logo) logo->color.a = 0;
}

void CtrSplash::Start() {
    StartCoroutine(StartCo());
    CtrBase::Start();
}

Routine CtrSplash::StartCo() {
    if (logo) UiTweens::Fade(logo, 1, 0.25f).SetEase(Ease::OutCubic);
    // The wait includes the 0.25 s fade-in, leaving the logo fully shown for about 1.75 s.
    co_await Wait(2.0);
    if (logo) UiTweens::Fade(logo, 0, 0.2f).SetEase(Ease::InCubic);
    co_await Wait(0.2);
    // CommonUI reads this flag as it wakes and covers the screen.
    if (PlayManager* pm = PlayManager::Instance()) pm->isFade = true;
    co_await CheckUpdateCo();
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

Routine CtrSplash::CheckUpdateCo() {
    co_await Wait(1.0);
}
