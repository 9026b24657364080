/*
 * Runs one turn of shooting as a chain of coroutines: ShotBall starts ShotBallCo, which launches
 * the volley and then starts TurnCheckCo, which waits until activeBall is empty and starts
 * ReadyCo, which turns addBallBlock into extra balls and hands the turn to CtrGame. ReturnBall
 * breaks off that chain and rejoins it at ReadyCo; ContinuePlayer enters there directly. SetData
 * has to run before the first shot, since it picks selectBall and creates shotRot. nextPosition
 * links the turns: it is where the pickups fly and the count label lines up.
 */
#include "Player.h"

#include "Ball.h"
#include "BlockBase.h"
#include "CtrGame.h"
#include "CtrUI.h"
#include "FirstRunHint.h"
#include "GameArt.h"
#include "GameData.h"
#include "GuideLine.h"
#include "Instance.h"
#include "Log.h"
#include "PoolManager.h"
#include "RenderTweens.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Tweens.h"
#include "UiTweens.h"

using namespace engine;

Ref<Player> Player::_instance;
Player* Player::instance() {
    return LazyInstance(_instance);
}

namespace {
void PlaySound(const char* name) {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(name, 1);
}
TextMesh* BallCountLabel() {
    CtrUI* ui = CtrUI::instance();
    return ui ? ui->textBallCount : nullptr;
}
void ShowBallCount(int count) {
    if (CtrUI* ui = CtrUI::instance()) ui->SetBallCount(count);
}
}  // namespace

// A stored skin outside the list falls back to 0: with three skins, 3 and -1 both give the first
// one.
void Player::SetData() {
    int skin = GameData::SelectBallNum();
    if (skin < 0 || skin >= static_cast<int>(balls.size())) {
        Log::Warning("The stored ball skin " + std::to_string(skin) +
                     " does not exist; using the first skin");
        skin = 0;
    }
    selectBall = balls.empty() ? nullptr : balls[static_cast<size_t>(skin)];
    if (center && selectBall) {
        // The resting ball wears the skin of the balls it will fire.
        if (auto* sr = center->GetComponent<SpriteRenderer>()) sr->sprite = GameArt::Ball(skin);
    }
    PoolManager::CreatePool(selectBall, 50, false, 0);
    shotRot = gameObject->scene()->CreateGameObject("ShotRot");
    if (guideLine) {
        Vector3 p = guideLine->transform().position();
        nextPosition = {p.x, transform().position().y, p.z};
    }
    ShowBallCount(ballCount);
}

void Player::ShotBall() {
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(true);
    if (FirstRunHint* hint = FirstRunHint::instance()) hint->Fired();
    isReturnBall = false;
    // SetNextPositionX moves the pivot and turns it back to 0, so the volley's aim is copied to
    // shotRot, which that method leaves alone.
    if (guideLine && shotRot) {
        shotRot->transform.SetPosition(guideLine->transform().position());
        shotRot->transform.SetRotation(guideLine->transform().rotation());
    }
    if (CtrGame* game = CtrGame::instance()) game->isLock = true;
    StartCoroutine(ShotBallCo());
    if (guideLine) guideLine->GuidelineOff();
}

Routine Player::ShotBallCo() {
    if (center) center->SetActive(false);
    // The launch point is fixed for the whole volley, even if the first ball home moves the pivot.
    Vector3 launch = guideLine ? guideLine->transform().position() : transform().position();
    // One ball leaves every 0.035 s, so 20 balls take about 0.7 s. The loop runs on ballMaxCount,
    // while ballCount counts down for the label.
    for (int i = 0; i < ballMaxCount; ++i) {
        if (CtrGame* game = CtrGame::instance()) game->ShotSound();
        GameObject* copy = PoolManager::Spawn(selectBall, launch, 0);
        Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr;
        ballCount -= 1;
        ShowBallCount(ballCount);
        // A failed spawn still uses up one of the count but is not listed, so the turn check does
        // not wait for it.
        if (ball) {
            activeBall.push_back(ball);
            ball->SetData(1);
        }
        co_await Wait(0.035);
        if (ballCount < 0) ballCount = 0;
    }
    co_await Wait(0.035);
    if (TextMesh* label = BallCountLabel()) {
        Tweens::Kill(label);
        RenderTweens::Fade(label, 0, 0.1f).SetEase(Ease::OutCubic);
    }
    // Started after the last launch: a check running during the volley would end the turn if the
    // first ball came home before the second was fired.
    StartCoroutine(TurnCheckCo());
}

Routine Player::TurnCheckCo() {
    while (!activeBall.empty()) co_await NextFrame();
    StartCoroutine(ReadyCo(false));
}

void Player::SetNextPositionX(float posX) {
    nextPosition.x = posX;
    if (guideLine) {
        GameObject* pivot = guideLine->gameObject;
        Vector3 p = pivot->transform.position();
        p.x = posX;
        pivot->transform.SetPosition(p);
        pivot->transform.SetRotation(0);
    }
    if (center) center->SetActive(true);
    PlaySound(SoundList::sound_play_sfx_ball_comback);
}

Routine Player::ReadyCo(bool isContinue) {
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(false);
    if (!isContinue) PlaySound(SoundList::sound_play_sfx_ball_comback);
    if (TextMesh* label = BallCountLabel()) {
        Tweens::Kill(label);
        RenderTweens::Fade(label, 1, 0.1f).SetEase(Ease::OutCubic);
        if (!isContinue) {
            Vector3 p = label->transform().position();
            p.x = nextPosition.x;
            label->transform().SetPosition(p);
        }
    }
    ballCount = ballMaxCount;
    ShowBallCount(ballCount);
    for (BlockBase* pickup : addBallBlock) {
        Tweens::Kill(pickup->gameObject);
        Tweens::Move(pickup->gameObject, nextPosition, isContinue ? 0.15f : 0.1f);
        if (!isContinue) PlaySound(SoundList::sound_play_sfx_ball_comback);
        if (fxGet) fxGet->Play();
    }
    // Covers the longer of the two flights, so the pickups have reached nextPosition before they
    // are counted and destroyed.
    co_await Wait(0.15);
    int k = static_cast<int>(addBallBlock.size());
    if (k > 0 && textGetBallCount) {
        GameObject* label = textGetBallCount->gameObject;
        textGetBallCount->text = "+" + std::to_string(k);
        Tweens::Kill(label);
        Tweens::Kill(textGetBallCount);
        label->transform.SetPosition(nextPosition);
        textGetBallCount->color.a = 1;
        Tweens::MoveY(label, nextPosition.y + 0.5f, 0.2f).SetEase(Ease::OutCubic);
        RenderTweens::Fade(textGetBallCount, 0, 1.f).SetEase(Ease::Linear).SetDelay(0.2f);
    }
    std::vector<BlockBase*> collected;
    // The member is emptied before the pickups are destroyed, so a change to addBallBlock during
    // Destory cannot upset the loop.
    collected.swap(addBallBlock);
    for (BlockBase* pickup : collected) pickup->Destory();
    // With 12 balls and 3 pickups the label reads 12 during the flight, then +3 pops up and the
    // count becomes 15.
    ballMaxCount += k;
    ballCount = ballMaxCount;
    ShowBallCount(ballCount);
    isFirst = false;
    CtrGame* game = CtrGame::instance();
    if (!game) co_return;
    if (isContinue) {
        game->isGameOver = false;
        game->NextTurnMoveEnd();
    } else {
        game->NextTurn();
    }
}

void Player::ReturnBall() {
    // Stops the volley (balls not yet fired stay unfired) and the turn check.
    StopAllCoroutines();
    if (CtrUI* ui = CtrUI::instance()) ui->SetReturnBallButton(false);
    // Has to follow the stop above, which would end this routine as well.
    StartCoroutine(ReturnBallCo());
}

Routine Player::ReturnBallCo() {
    // A copy, so that a ball leaving activeBall as it returns cannot break the loop.
    std::vector<Ball*> flying = activeBall;
    for (Ball* b : flying) b->ReturnBall();
    co_await Wait(0.25);
    activeBall.clear();
    // x stays the same; the call is for its other effects, turning the pivot to 0 and showing
    // center again.
    SetNextPositionX(nextPosition.x);
    StartCoroutine(ReadyCo(false));
}

void Player::ContinuePlayer() {
    StartCoroutine(ReadyCo(true));
}

void Player::Fields(FieldVisitor& v) {
    v.Field("ballMaxCount", ballMaxCount);
    v.Field("ballCount", ballCount);
    v.Field("isFirst", isFirst);
    v.Field("isReturnBall", isReturnBall);
    v.Count("activeBall", activeBall.size());
    v.Count("addBallBlock", addBallBlock.size());
    v.Value("nextPosition.x", nextPosition.x);
    v.Value("nextPosition.y", nextPosition.y);
}
