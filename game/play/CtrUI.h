#pragma once
// The play HUD: turn, score with its count-up, the ball count by the shooter, the return-balls
// button with its lockout, the pause button and back key, the lucky and all-clear bonuses, and
// the camera size for the screen's shape, fitted again whenever the screen changes shape.
#include <vector>

#include "core/GameObject.h"
#include "core/Ref.h"
#include "frame/CtrBase.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/TextMesh.h"
#include "ui/Text.h"

class PopupPause;
class PopupContinue;
class ComboEffectText;
class ButtonRocket;

class CtrUI : public CtrBase {
public:
    static CtrUI* instance();

    engine::Ref<PopupPause> _PopupPause;
    engine::Ref<PopupContinue> _PopupContinue;
    engine::TextMesh* textBallCount = nullptr;
    engine::GameObject* btnReturnBall = nullptr;
    engine::Text* textTurn = nullptr;
    engine::Text* textScore = nullptr;
    std::vector<const engine::Sprite*> spriteCombo;
    float timereturn = 0;
    engine::Ref<ComboEffectText> _ComboEffectText;
    engine::Ref<ButtonRocket> _ButtonRocket;
    bool isLucky = false;
    engine::Camera* mainCamera = nullptr;
    bool isScoreAnim = false;

    void SetTurn(int num);
    void SetBallCount(int ballCount);
    void SetReturnBallButton(bool value);
    void Click_ReturnBall();
    void Click_Pause();
    // Whether the pause keys (back, P) may open or close the pause popup: not at game over, where
    // the continue popup's dim keeps the pause button out of reach too.
    static bool PauseKeysAnswer();
    void AddScore(int num);
    void AllClear();
    void LuckyBonus();
    void NextTurnReady();
    void SetResolutionScreen();
    // The camera size for a screen of this aspect ratio (width / height).
    static float CameraSizeFor(float ratio);

    void Awake() override;
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine ScoreCo();
    int animatedScore = 0;
    int fittedWidth = 0, fittedHeight = 0;  // the screen the camera was last fitted to
    static engine::Ref<CtrUI> _instance;
};
