/*
 * Shows the spinner, waits two seconds in the login step and loads home; a missing spinner or
 * manager skips only its own step.
 */
#include "frame/CtrTitle.h"

#include "frame/Data.h"
#include "frame/PlayManager.h"

using namespace engine;

void CtrTitle::Start() {
    StartCoroutine(StartCo());
    CtrBase::Start();
}

Routine CtrTitle::StartCo() {
    if (LoadingAnim* anim = loadingAnim.Get()) anim->SetLoading(true);
    co_await LogInCheckCo();
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

Routine CtrTitle::LogInCheckCo() {
    co_await Wait(2.0);
}
