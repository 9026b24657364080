/*
 * Keeps the shared UI alive across scenes and runs scene changes, camera-flash sounds and the
 * leaderboard request. LoadScene raises isLoadScene and starts a coroutine that lowers it when the
 * load ends or can't start, so calls made in between are ignored. The camera loop's flag and
 * handle are shared between the method that starts it and the load that ends it.
 */
#include "PlayManager.h"

#include "CommonUI.h"
#include "CtrBase.h"
#include "Data.h"
#include "Engine.h"
#include "GameService.h"
#include "Log.h"
#include "PoolManager.h"
#include "Random.h"
#include "Resources.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Time.h"

using namespace engine;

void PlayManager::Awake() {
    if (commonUI) return;
    const Template* t = Resources::LoadTemplate("CommonUI");
    if (!t) return;  // logged by Resources; the game goes on without the shared UI
    // Built straight under the manager, so it is made in the scene that survives loads; made in
    // the active scene and re-parented, it would be freed with that scene.
    GameObject* ui = Instantiate(t, {}, 0, gameObject);
    if (!ui) return;
    commonUI = ui->GetComponent<CommonUI>();
    ui->transform.SetParent(gameObject, false);
    if (commonUI) commonUI->PointAtMainCamera();
}

void PlayManager::LoadScene(const std::string& sceneName) {
    if (isLoadScene) return;
    isLoadScene = true;
    // A paused game would otherwise carry its time scale into the load.
    Time::SetTimeScale(1);
    StartCoroutine(LoadSceneCo(sceneName));
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first wait.
Routine PlayManager::LoadSceneCo(std::string sceneName) {
    PoolManager::DestroyAllInactive(false);
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName);
    if (!op) {
        isLoadScene = false;  // unknown scene: logged, and the current scene stays
        co_return;
    }
    while (!op->isDone) {
        // Activation is held back while progress is below 0.9; once it gets there, one more frame
        // passes before the new scene may take over.
        if (op->progress < 0.9f) {
            op->allowSceneActivation = false;
            co_await NextFrame();
        } else {
            co_await NextFrame();
            op->allowSceneActivation = true;
            co_await NextFrame();
        }
    }
    // Clearing the flag alone would leave the loop asleep in its wait, so the coroutine is stopped
    // as well and its handle emptied.
    if (cameraLoop) {
        isCameraSound = false;
        StopCoroutine(cameraLoop);
        cameraLoop = {};
    }
    isLoadScene = false;
    Time::SetTimeScale(1);
    // The old scene's camera is gone by now, so the surviving UI must be pointed at the new one.
    if (commonUI) commonUI->PointAtMainCamera();
    IsTouch(true);
}

std::string PlayManager::GetSceneName() {
    // Also refreshes the stored `scene`, so this is more than a plain read.
    scene = Engine::Get().ActiveScene();
    return scene ? scene->name : std::string();
}

void PlayManager::IsTouch(bool value) {
    if (commonUI) commonUI->SetTouch(value);
}

void PlayManager::CameraSound() {
    StartCoroutine(CameraSoundCo());
}

Routine PlayManager::CameraSoundCo() {
    int count = Random::Range(5, 6);
    for (int i = 0; i < count; ++i) {
        if (auto* sm = SoundManager::Instance())
            sm->PlayEffect(SoundList::sound_gameover_sfx_cameraflash(), 1);
        co_await Wait(Random::Range(0.1f, 0.3f));
    }
}

void PlayManager::CameraSoundLoop() {
    isCameraSound = true;
    cameraLoop = StartCoroutine(CameraSoundLoopCo());
}

Routine PlayManager::CameraSoundLoopCo() {
    // The flag is read only between waits, so lowering it lets a wait already begun run out first.
    while (isCameraSound) {
        if (auto* sm = SoundManager::Instance())
            sm->PlayEffect(SoundList::sound_gameover_sfx_cameraflash(), 1);
        co_await Wait(Random::Range(0.1f, 0.3f));
    }
}

void PlayManager::ShowLeaderboardUI() {
    if (GameService::IsSignedIn()) {
        GameService::ShowLeaderboard();
        return;
    }
    // The leaderboard opens from the callback, once sign-in has succeeded; a failed sign-in shows
    // nothing here.
    GameService::SignIn([](bool success) {
        if (success) GameService::ShowLeaderboard();
    });
}

void PlayManager::Fields(FieldVisitor& v) {
    v.Field("isLoadScene", isLoadScene);
    v.Field("score", score);
    v.Field("turn", turn);
    v.Field("isSaveGameStart", isSaveGameStart);
    v.Field("isFade", isFade);
    v.Field("countPlay", countPlay);
    v.Field("countBreakeBrick", countBreakeBrick);
    v.Field("countAllClear", countAllClear);
    v.Field("countLuckyBonus", countLuckyBonus);
    v.Field("countHighestCombo", countHighestCombo);
    v.Field("isPopupOn", isPopupOn);
    v.Field("isCameraSound", isCameraSound);
}

CtrBase* PlayManager::currentBase() const {
    return _ctrBase.Get();
}
void PlayManager::currentBase(CtrBase* value) {
    _ctrBase = value;
}
