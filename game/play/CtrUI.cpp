#include "play/CtrUI.h"

#include "core/Time.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "play/ButtonRocket.h"
#include "play/ComboEffectText.h"
#include "play/CtrGame.h"
#include "play/Instance.h"
#include "play/Player.h"
#include "play/PopupContinue.h"
#include "play/PopupPause.h"
#include "tween/Tweens.h"

using namespace engine;

Ref<CtrUI> CtrUI::_instance;
CtrUI* CtrUI::instance() {
    return LazyInstance(_instance);
}

void CtrUI::Awake() {
    // Replaces the controller base's creation step; the base start step (device set-up) stays.
    if (PopupPause* pause = _PopupPause.Get()) pause->UIReset();
    if (PopupContinue* popup = _PopupContinue.Get()) popup->UIReset();
    if (ComboEffectText* banner = _ComboEffectText.Get()) banner->UIReset();
    SetReturnBallButton(false);
    SetResolutionScreen();
}

void CtrUI::SetTurn(int num) {
    if (textTurn) textTurn->text = std::to_string(num);
}

void CtrUI::SetBallCount(int ballCount) {
    if (textBallCount) textBallCount->text = "x" + std::to_string(ballCount);
}

void CtrUI::SetReturnBallButton(bool value) {
    if (!btnReturnBall) return;
    Tweens::Kill(btnReturnBall);
    if (value)
        Tweens::Scale(btnReturnBall, 1.f, 0.1f).SetEase(Ease::OutCubic);
    else
        btnReturnBall->transform.localScale = {0, 0, 0};
}

void CtrUI::Click_ReturnBall() {
    if (timereturn < 10.0f) return;
    Player* player = Player::instance();
    if (!player || player->isReturnBall) return;
    player->isReturnBall = true;
    timereturn = 0;
    if (auto* sm = SoundManager::Instance())
        sm->PlayEffect(SoundList::sound_play_common_sfx_ballcollect, 1);
    player->ReturnBall();
}

void CtrUI::Click_Pause() {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    if (PopupPause* pause = _PopupPause.Get()) pause->Open();
}

void CtrUI::AddScore(int num) {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    // The score stops at its top instead of wrapping to a negative figure.
    const int start = pm->score;
    pm->score = GameData::kScore.Add(start, num);
    isScoreAnim = true;
    int end = pm->score;
    animatedScore = start;
    Tweens::Int(this, &animatedScore, start, end, 0.5f)
        .SetEase(Ease::OutCubic)
        .OnComplete([this, end] {
            isScoreAnim = false;
            // The count-up always lands on the score itself.
            if (textScore) textScore->text = Utility::ChangeThousandsSeparator(end);
        });
    StartCoroutine(ScoreCo());
}

Routine CtrUI::ScoreCo() {
    while (isScoreAnim) {
        if (textScore) textScore->text = Utility::ChangeThousandsSeparator(animatedScore);
        co_await NextFrame();
    }
}

void CtrUI::AllClear() {
    if (ComboEffectText* banner = _ComboEffectText.Get()) banner->AllClear();
    if (PlayManager* pm = PlayManager::Instance()) pm->countAllClear += 1;
}

void CtrUI::LuckyBonus() {
    if (isLucky) return;
    isLucky = true;
    if (ComboEffectText* banner = _ComboEffectText.Get()) banner->Lucky();
    if (PlayManager* pm = PlayManager::Instance()) pm->countLuckyBonus += 1;
}

void CtrUI::NextTurnReady() {
    isLucky = false;
    if (ButtonRocket* rocket = _ButtonRocket.Get()) rocket->CheckRocketCoolTime();
}

float CtrUI::CameraSizeFor(float r) {
    if (r < 0.47f) return 7.8f;
    if (r > 0.47f && r < 0.48f) return 7.6f;
    if (r > 0.48f && r < 0.495f) return 7.4f;
    if (r > 0.495f && r < 0.55f) return 7.2f;
    return 6.4f;
}

void CtrUI::SetResolutionScreen() {
    fittedWidth = Screen::width;
    fittedHeight = Screen::height;
    if (!mainCamera || Screen::height <= 0) return;
    float r = static_cast<float>(Screen::width) / static_cast<float>(Screen::height);
    mainCamera->orthographicSize = CameraSizeFor(r);
}

// A pause at game over would lead home or into a new game past the result screen and its payout.
bool CtrUI::PauseKeysAnswer() {
    CtrGame* game = CtrGame::instance();
    return !(game && game->isGameOver);
}

void CtrUI::Update() {
    // The window may change shape at any time, also in the middle of a game.
    if (Screen::width != fittedWidth || Screen::height != fittedHeight) SetResolutionScreen();
    // The back key acts on the frame it goes down: a key held for a few frames (a desktop
    // press) toggles the pause once, as a phone's one-frame back press does.
    if (Input::GetKeyDown("Escape") && PauseKeysAnswer()) {
        if (PopupPause* pause = _PopupPause.Get()) {
            if (pause->isOn)
                pause->Close();
            else
                pause->Open();
        }
    } else if (Input::ApplicationPaused() && PauseKeysAnswer()) {
        // A player who left the game in the middle finds it paused on coming back.
        if (PopupPause* pause = _PopupPause.Get(); pause && !pause->isOn) pause->Open();
    }
    timereturn += Time::deltaTime();
}

void CtrUI::Fields(FieldVisitor& v) {
    v.Field("timereturn", timereturn);
    v.Field("isLucky", isLucky);
    v.Field("isScoreAnim", isScoreAnim);
    v.Count("spriteCombo", spriteCombo.size());
}
