/*
 * Holds the state of a round and steps it from turn to turn. Awake sets up a new or saved game;
 * Start spawns the first row and lifts the lock half a second later. A turn change runs NextTurn,
 * NextTurnCo, CtrBlock's slide and then NextTurnMoveEnd, with isLock set until the end. GameOver
 * leads to the continue popup or the result scene, and Continue clears rows and hands over to the
 * Player.
 */
#include "CtrGame.h"

#include "ButtonRocket.h"
#include "ComboEffectText.h"
#include "CommonUI.h"
#include "CtrBlock.h"
#include "CtrUI.h"
#include "Data.h"
#include "GameData.h"
#include "GuideLine.h"
#include "Instance.h"
#include "Log.h"
#include "PlayManager.h"
#include "Player.h"
#include "PopupContinue.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Utility.h"

using namespace engine;

Ref<CtrGame> CtrGame::_instance;
CtrGame* CtrGame::instance() {
    return LazyInstance(_instance);
}

// Play is locked until the opening finishes, while balls fly, after a game over and during a turn
// change; isLock alone covers just part of that.
bool CtrGame::IsLock() const {
    Player* p = Player::instance();
    bool ballsInFlight = p && !p->activeBall.empty();
    return !isStart || ballsInFlight || isGameOver || isLock;
}

void CtrGame::Awake() {
    // Replaces the controller base's step: the play scene never registers as the current base.
    isLock = true;
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    pm->countPlay = pm->countBreakeBrick = pm->countAllClear = pm->countLuckyBonus =
        pm->countHighestCombo = 0;
    if (pm->isSaveGameStart) {
        // Used up on reading, so the next play scene starts a new game unless the flag is set
        // again.
        pm->isSaveGameStart = false;
        turnCount = GameData::Save_Turn();
        // The turn is also the ball count and the first row's health, so a value below 1 would
        // leave nothing to shoot.
        if (turnCount < 1) {
            Log::Warning("The saved game's turn " + std::to_string(turnCount) +
                         " cannot be resumed; starting at turn 1");
            turnCount = 1;
        }
        pm->score = GameData::Save_Score();
        if (CtrUI* ui = CtrUI::instance()) {
            if (ui->textTurn) ui->textTurn->text = std::to_string(turnCount);
            if (ui->textScore)
                ui->textScore->text = Utility::ChangeThousandsSeparator(GameData::Save_Score());
        }
        if (Player* p = Player::instance()) p->ballCount = p->ballMaxCount = turnCount;
        if (ButtonRocket* r = _ButtonRocket.Get()) {
            // One step of charge per turn: with a maximum of 25, turn 10 resumes at 10/25 and turn
            // 30 fully charged. Calling Reload directly skips the charge sound of SetFillAmount.
            if (r->reloadMaxCount <= static_cast<float>(turnCount)) {
                r->reloadCount = r->reloadMaxCount;
                r->Reload();
            } else {
                r->reloadCount = static_cast<float>(turnCount);
                r->SetFillAmount();
            }
        }
    } else {
        pm->score = 0;
    }
}

void CtrGame::Start() {
    // Balances do not matter on the field: the wallet of the shared UI hides.
    if (PlayManager* pm = PlayManager::Instance())
        if (CommonUI* ui = pm->commonUI.Get())
            if (GameObject* wallet = ui->_CoinGem.Get()) wallet->SetActive(false);
    // The chosen play track runs while the field is up; the pause popup's arrows switch it.
    if (auto* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
    StartCoroutine(StartCo());
}

Routine CtrGame::StartCo() {
    if (Player* p = Player::instance()) p->SetData();
    co_await Wait(0.01);
    if (CtrBlock* b = CtrBlock::instance()) b->SpwanBlock(0, turnCount);
    co_await Wait(0.5);
    isStart = true;
    isLock = false;
}

void CtrGame::NextTurn() {
    isLock = true;
    turnCount += 1;
    if (CtrUI* ui = CtrUI::instance()) ui->SetTurn(turnCount);
    StartCoroutine(NextTurnCo());
}

Routine CtrGame::NextTurnCo() {
    // The points must be passed on before NextTurnMoveEnd sets turnScore to 0.
    if (CtrUI* ui = CtrUI::instance()) ui->AddScore(turnScore);
    co_await Wait(0.2);
    if (CtrBlock* b = CtrBlock::instance()) b->NextTurn(0.2f);
}

void CtrGame::NextTurnMoveEnd() {
    // When a row with cells left has reached the last line, the lock stays on and no new turn is
    // opened.
    if (isGameOver) return;
    CtrUI* ui = CtrUI::instance();
    ComboEffectText* banner = ui ? ui->_ComboEffectText.Get() : nullptr;
    // Hands the clear over to the next turn, where ComboEffectText pays 200 instead of 100. A turn
    // without one resets the streak count.
    if (banner && banner->isAllClear) {
        isAllClear = true;
        banner->isAllClear = false;
    } else {
        if (banner) banner->allClearCount = 0;
        isAllClear = false;
    }
    if (ui) ui->NextTurnReady();
    turnScore = 0;
    comboCount = 0;
    isLock = false;
    if (Player* p = Player::instance())
        if (p->guideLine) p->guideLine->GuidelineOn();
}

void CtrGame::GameOver() {
    Log::Info("GameOver");
    isGameOver = true;
    ++gameOverCount;
    PlayManager* pm = PlayManager::Instance();
    if (pm) pm->turn = turnCount;
    if (auto* sm = SoundManager::Instance()) sm->PauseBGM();
    // The continue popup offers a video, or the way out to the result screen.
    CtrUI* ui = isContinue ? nullptr : CtrUI::instance();
    // With isContinue set, ui is null, so the offer is skipped and the result scene loads.
    if (PopupContinue* popup = ui ? ui->_PopupContinue.Get() : nullptr) {
        popup->Open();
        return;
    }
    if (pm) pm->LoadScene(Data::scene_result);
}

void CtrGame::Continue() {
    if (auto* sm = SoundManager::Instance()) sm->ResumeBGM();
    if (CtrUI* ui = CtrUI::instance())
        if (PopupContinue* popup = ui->_PopupContinue.Get()) popup->Close();
    StartCoroutine(ContinueCo());
}

Routine CtrGame::ContinueCo() {
    if (CtrBlock* b = CtrBlock::instance()) b->DestroyContinueBlock();
    co_await Wait(0.1);
    if (Player* p = Player::instance()) p->ContinuePlayer();
}

void CtrGame::ShotSound() {
    // num counts shots whose clip length has not run out yet; a fourth one meanwhile stays silent.
    // Without a clip a place is held for 0.05 s.
    if (num >= 3) return;
    num += 1;
    if (audio) {
        audio->SetVolume(Data::VolumeEffect());
        audio->PlayOneShot(clip);
    }
    StartCoroutine(ShotSoundCo(clip ? clip->length : 0.05f));
}

Routine CtrGame::ShotSoundCo(float length) {
    co_await Wait(length);
    if (num > 0) num -= 1;
}

void CtrGame::Fields(FieldVisitor& v) {
    v.Field("isStart", isStart);
    v.Field("isGameOver", isGameOver);
    v.Field("isLock", isLock);
    v.Field("turnScore", turnScore);
    v.Field("turnCount", turnCount);
    v.Field("isContinue", isContinue);
    v.Field("comboCount", comboCount);
    v.Field("isAllClear", isAllClear);
    v.Field("num", num);
    // The combined lock is worked out on the spot and reported beside the stored isLock, which is
    // one of its inputs.
    bool locked = IsLock();
    v.Field("IsLock", locked);
}
