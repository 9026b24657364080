#pragma once
// Keeper of the turn: the turn number, the input lock, the combo count and score of the turn in
// progress, game over and the continue. The rows, the shooter and the HUD do the work; this puts
// their steps in order.
#include <memory>

#include "AudioSource.h"
#include "CtrBase.h"
#include "Ref.h"

class TiltCamera;
class ButtonRocket;

class CtrGame : public CtrBase {
public:
    static CtrGame* instance();

    bool isStart = false;
    bool isGameOver = false;
    bool isLock = false;
    int turnScore = 0;
    int turnCount = 1;
    bool isContinue = false;
    int comboCount = 0;
    engine::Ref<TiltCamera> tiltCamera;
    engine::Ref<ButtonRocket> _ButtonRocket;
    bool isAllClear = false;
    int num = 0;
    engine::AudioSource* audio = nullptr;
    std::shared_ptr<engine::AudioClip> clip;

    // Input is refused while the opening runs, balls fly, the game is over or the lock is up.
    bool IsLock() const;
    void IsLock(bool value) { isLock = value; }

    void Awake() override;
    void Start() override;
    void NextTurn();
    void NextTurnMoveEnd();
    void GameOver();
    void Continue();
    // Game overs in this process since the last reset, over every play scene: an autoplay run,
    // the benchmarks and the driver stop on it.
    static int GameOverCount() { return gameOverCount; }
    static void ResetGameOverCount() { gameOverCount = 0; }
    void ShotSound();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine StartCo();
    engine::Routine NextTurnCo();
    engine::Routine ContinueCo();
    engine::Routine ShotSoundCo(float length);
    static engine::Ref<CtrGame> _instance;
    static inline int gameOverCount = 0;
};
