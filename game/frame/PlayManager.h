#pragma once
// The scene-flow service: loads scenes, owns the shared UI, carries the values that pass between
// scenes and the counters of the game in progress, and plays the camera-flash sounds.
#include <memory>
#include <string>

#include "core/Ref.h"
#include "core/SceneManager.h"
#include "frame/Singleton.h"

class CtrBase;
class CommonUI;
class PanelBase;

class PlayManager : public Singleton<PlayManager> {
public:
    bool isLoadScene = false;
    int score = 0;
    int turn = 0;
    bool isSaveGameStart = false;
    bool isFade = false;
    int countPlay = 0, countBreakeBrick = 0, countAllClear = 0, countLuckyBonus = 0,
        countHighestCombo = 0;
    bool isPopupOn = false;
    engine::Ref<PanelBase> panelBase;
    engine::Ref<CommonUI> commonUI;
    engine::Scene* scene = nullptr;
    engine::RoutineHandle cameraLoop;
    bool isCameraSound = false;

    void Awake() override;
    void LoadScene(const std::string& sceneName);
    std::string GetSceneName();
    void IsTouch(bool value);
    void CameraSound();
    void CameraSoundLoop();
    void ShowLeaderboardUI();
    CtrBase* currentBase() const;
    void currentBase(CtrBase* value);

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine LoadSceneCo(std::string sceneName);
    engine::Routine CameraSoundCo();
    engine::Routine CameraSoundLoopCo();
    engine::Ref<CtrBase> _ctrBase;
};
