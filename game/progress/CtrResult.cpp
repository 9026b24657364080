/*
 * Awake stores the finished game and sets the widgets to their hidden starting state, then Start
 * launches ShowResultCo, which runs the whole show in order: score count-up, new best, experience
 * and coins, buttons, interstitial. Experience climbs through a chain of tween callbacks in GetExp
 * and LevelUp, and the coroutine waits on isExpAnimation until that chain ends. isShow keeps the
 * back key out until the show is over. Balances, levels and records live in GameData; the fields
 * here mostly drive what is on screen.
 */
#include "CtrResult.h"

#include <cmath>
#include <cstdint>

#include "ADManager.h"
#include "CoinGem.h"
#include "Data.h"
#include "GameData.h"
#include "Input.h"
#include "Level.h"
#include "Log.h"
#include "PlayManager.h"
#include "PrefsBatch.h"
#include "Random.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Sync.h"
#include "Time.h"
#include "Tweens.h"
#include "UiTweens.h"
#include "Utility.h"

using namespace engine;

namespace {
void Effect(std::string_view clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
void Show(const Ref<Text>& label, int value) {
    if (Text* t = label.Get()) t->text = Utility::ChangeThousandsSeparator(value);
}
void ScaleNow(const Ref<GameObject>& go, float s) {
    if (GameObject* g = go.Get()) g->transform.localScale = {s, s, 1};
}
}  // namespace

// For example, 20 turns, 1800 points, 2 lucky bonuses and 1 all-clear earn 80 + 72 + 18 + 9 = 179.
float CtrResult::ExpFor(int turn, int score, int lucky, int allClear) {
    float t = static_cast<float>(turn), s = static_cast<float>(score);
    float l = static_cast<float>(lucky), a = static_cast<float>(allClear);
    return t * 4.f + s * 0.04f + l * 9.f + a * 9.f;
}

int CtrResult::CoinsFor(int turn, int score, int lucky, int allClear) {
    float t = static_cast<float>(turn), s = static_cast<float>(score);
    float l = static_cast<float>(lucky), a = static_cast<float>(allClear);
    // The same game as above earns 3.6 + 20 + 10 + 5 = 38.6, paid as 38. The limit 2147483520 is
    // the largest float below 2^31, so what passes both tests fits an int. The negated comparison
    // also catches NaN, which pays 0.
    float coins = s * 0.002f + t + l * 5.f + a * 5.f;
    // Toward zero; a figure beyond the int range (a corrupt resume) pays the most an int holds.
    if (!(coins < 2147483520.f)) return coins != coins ? 0 : INT32_MAX;
    if (coins < -2147483520.f) return INT32_MIN;
    return static_cast<int>(coins);
}

void CtrResult::Awake() {
    PlayManager* pm = PlayManager::Instance();
    if (pm) {
        pm->countPlay += 1;
        GameData::SaveData();
    }
    // Scaled to nothing here so that the tweens of the show can grow them into view.
    ScaleNow(objRibon, 0);
    ScaleNow(buttonHome, 0);
    ScaleNow(buttonPlay, 0);
    ScaleNow(coinObject, 0);
    if (Text* t = levelupText.Get()) t->color.a = 0;
    ScaleNow(levelUpBurst, 0);
    if (GameObject* b = levelUpBurst.Get()) b->SetActive(false);
    SetBar(Level::Share(GameData::PlayerExp(), GameData::PlayerMaxExp()));
    if (Text* t = textLv.Get()) t->text = std::to_string(GameData::PlayerLevel());
    // This is the old best, read before the show stores a new one; ShowResultCo compares the score
    // with it.
    bestScore = GameData::BestScore();
    if (pm) {
        GameData::Score(pm->score);
        GameData::Turn(pm->turn);
    }
    // Read back from the store, so without a PlayManager the screen shows the last stored game.
    score = GameData::Score();
    turn = GameData::Turn();
    if (Text* t = textTurn.Get()) t->text = "Turn " + std::to_string(turn);
    Show(textBestScore, bestScore);
}

void CtrResult::Start() {
    if (CoinGem* wallet = CoinGem::Shared()) wallet->Hide();
    Effect(SoundList::sound_gameover_sfx_default);
    gameObject->SetActive(true);
    StartCoroutine(ShowResultCo());
}

Routine CtrResult::ShowResultCo() {
    isShow = true;
    PlayManager* pm = PlayManager::Instance();
    const int p = pm ? pm->score : score;
    // The loop follows the player's effect volume, so a muted game stays quiet here too.
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayEffectLoop(SoundList::sound_result_sfx_score, Data::VolumeEffect());

    // The score counts up from nothing while the tally sound runs.
    shownScore = 0;
    // The tween only changes shownScore; the loop copies it to the label each frame, and the exact
    // score is written afterwards because the last frame may stop short of it.
    Tweens::Int(this, &shownScore, 0, p, 0.5f).SetEase(Ease::Linear);
    for (float t = 0.5f; t > 0;) {
        t -= Time::deltaTime();
        Show(textScore, shownScore);
        co_await NextFrame();
    }
    Show(textScore, p);

    // Equalling the best does not count as a new one.
    if (p > bestScore) {
        if (SoundManager* sm = SoundManager::Instance())
            sm->PlayEffectLoop(SoundList::sound_result_sfx_score, Data::VolumeEffect());
        if (pm) pm->CameraSoundLoop();
        if (GameObject* ribbon = objRibon.Get()) {
            ribbon->SetActive(true);
            Effect(SoundList::sound_gameover_sfx_newhighscore);
            Tweens::Kill(ribbon);
            Tweens::Scale(ribbon, 1, 0.35f).SetEase(Ease::OutBack);
        }
        co_await Wait(0.2);
        // The tween runs on bestScore itself, from the old best to the new, so after this point
        // the field no longer holds the old best.
        Tweens::Int(this, &bestScore, bestScore, p, 0.5f).SetEase(Ease::Linear);
        for (float t = 0.5f; t > 0;) {
            t -= Time::deltaTime();
            Show(textBestScore, bestScore);
            co_await NextFrame();
        }
        {
            // The score and its report's entry are kept together or not at all.
            PrefsBatch batch;
            GameData::BestScore(score);
            GameData::BestTurn(turn);
            StartCoroutine(SendScore());
        }
    }

    if (SoundManager* sm = SoundManager::Instance()) sm->StopEffectLoop();
    Show(textBestScore, GameData::BestScore());

    // A game without a single broken brick earns nothing. GetExp raises isExpAnimation before it
    // returns, so the wait below cannot slip past a climb that is about to start; with no award
    // the flag is still false and the wait ends at once.
    if (pm && pm->countBreakeBrick >= 1) {
        GetExp(ExpFor(pm->turn, pm->score, pm->countLuckyBonus, pm->countAllClear));
        GetCoin(CoinsFor(pm->turn, pm->score, pm->countLuckyBonus, pm->countAllClear));
    }
    while (isExpAnimation) co_await NextFrame();

    co_await Wait(0.2);
    if (GameObject* b = buttonHome.Get()) Tweens::Scale(b, 1, 0.25f).SetEase(Ease::OutCubic);
    co_await Wait(0.1);
    if (GameObject* b = buttonPlay.Get()) Tweens::Scale(b, 1, 0.25f).SetEase(Ease::OutCubic);
    // The interstitial waits for the end of the show: the new best, the level bar and the coins
    // are the player's to see first.
    co_await Wait(0.25);
    // Cleared before the interstitial is drawn for, so the back key works from here on.
    isShow = false;
    SetADs();
}

void CtrResult::SetBar(float value) {
    if (Slider* s = slideExpBar.Get()) {
        // A fill still running would overwrite the value on its next step.
        Tweens::Kill(s);
        s->value = value;
    }
}

// Each round fills the bar once and either ends in this level or gains one and calls itself with
// the rest. With 80 of 100 stored and 150 added, e is 230: the bar fills, the level rises and 130
// carries over. If the next level needs 120, that fills too and the last round stores 10. A call
// made while the bar is filling is ignored.
void CtrResult::GetExp(float addexp) {
    if (sliderAnim) return;
    sliderAnim = true;
    isExpAnimation = true;
    float e = GameData::PlayerExp() + addexp;
    float m = GameData::PlayerMaxExp();
    Slider* bar = slideExpBar.Get();
    // The callbacks hold a Ref because the screen may be gone by the time a tween completes.
    Ref<CtrResult> self = this;
    if (e >= m) {
        float rest = e - m;
        auto done = [self, rest] {
            CtrResult* r = self.Get();
            if (!r) return;
            // This must be cleared before GetExp is called again, or its guard would drop the
            // rest. isExpAnimation stays true between rounds, so the coroutine waits for the last
            // one.
            r->sliderAnim = false;
            r->LevelUp();
            if (rest != 0)
                r->GetExp(rest);
            else
                r->isExpAnimation = false;
        };
        // Without a bar the callback runs directly, so levels are still gained and the flags still
        // cleared.
        if (bar)
            Tweens::Float(bar, &bar->value, 1, 0.5f).SetEase(Ease::Linear).OnComplete(done);
        else
            done();
        return;
    }
    // The last round stores the experience before the bar moves; the tween only shows it.
    GameData::PlayerExp(GameData::PlayerExp() + addexp);
    auto done = [self] {
        if (CtrResult* r = self.Get()) r->sliderAnim = r->isExpAnimation = false;
    };
    if (bar)
        Tweens::Float(bar, &bar->value, Level::Share(e, m), 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete(done);
    else
        done();
}

void CtrResult::LevelUp() {
    Effect(SoundList::sound_result_sfx_levelup);
    // The caption makes its entrance only while its object is inactive, so further levels of the
    // same award leave it standing.
    if (Text* t = levelupText.Get(); t && !t->gameObject->activeSelf()) {
        t->gameObject->SetActive(true);
        Tweens::Kill(t);
        UiTweens::Fade(t, 1, 0.2f).SetEase(Ease::OutCubic);
        // It lands: in large, settling to its place.
        t->gameObject->transform.localScale = {1.8f, 1.8f, 1};
        Tweens::Scale(t->gameObject, 1, 0.45f).SetEase(Ease::OutBack);
    }
    if (GameObject* burst = levelUpBurst.Get()) {
        burst->SetActive(true);
        Tweens::Kill(burst);
        burst->transform.localScale = {0.2f, 0.2f, 1};
        Tweens::Scale(burst, 1, 0.45f).SetEase(Ease::OutBack);
    }
    if (GameObject* m = medal.Get()) {
        // A punch: up and back, once per level gained.
        Tweens::Kill(m);
        // Killing a punch midway leaves the medal partly enlarged, so the scale is reset before
        // the next. The two yoyo passes take 0.3 s together.
        m->transform.localScale = {1, 1, 1};
        Tweens::Scale(m, 1.3f, 0.15f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
    }
    GameData::PlayerLevel(GameData::PlayerLevel() + 1);
    // Experience restarts at zero because GetExp carries the surplus itself; the emptied bar lets
    // the next fill start from the left.
    GameData::PlayerExp(0.f);
    SetBar(0);
    if (Text* t = textLv.Get()) t->text = std::to_string(GameData::PlayerLevel());
}

void CtrResult::GetCoin(int value) {
    Show(textCoin, value);
    {
        // As with the best score, the payment and the start of its report share one batch, which
        // ends at the closing brace.
        PrefsBatch batch;
        GameData::AddCoin(value, "game");
        StartCoroutine(sendcoin(value));
    }
    if (GameObject* badge = coinObject.Get()) {
        Tweens::Kill(badge);
        Tweens::Scale(badge, 1, 0.2f).SetEase(Ease::OutBack);
    }
}

void CtrResult::SetADs() {
    // The draw gives 0 to 99, and the 79 values from 21 up show the advertisement.
    if (Random::Range(0, 100) >= 21)
        if (ADManager* ads = ADManager::Instance()) ads->ShowInterstitialAd();
}

void CtrResult::ClickReplay() {
    PlayManager* pm = PlayManager::Instance();
    // Touch is locked while the video runs, and the callback unlocks it whatever the result. Only
    // a finished video leads to RePlay; with no ADManager the result is failed and the player
    // stays here.
    if (pm) pm->IsTouch(false);
    ADManager* ads = ADManager::Instance();
    Ref<CtrResult> self = this;
    auto done = [self](ShowAction result) {
        if (result == ShowAction::Finished)
            if (CtrResult* r = self.Get()) r->RePlay();
        if (PlayManager* m = PlayManager::Instance()) m->IsTouch(true);
    };
    if (ads)
        ads->ShowRewardedVideo(done);
    else
        done(ShowAction::failed);
}

void CtrResult::RePlay() {
    if (PlayManager* pm = PlayManager::Instance()) {
        // Set before the load so that the play scene can see it; Click_Play loads the same scene
        // without touching this flag.
        pm->isSaveGameStart = true;
        pm->LoadScene(Data::scene_play);
    }
}

void CtrResult::Click_Home() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    // Locked before the load so that a second tap cannot start another one.
    pm->IsTouch(false);
    Effect(SoundList::sound_common_btn_in);
    pm->LoadScene(Data::scene_home);
}

void CtrResult::Click_Play() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    pm->IsTouch(false);
    Effect(SoundList::sound_common_btn_in);
    pm->LoadScene(Data::scene_play);
}

void CtrResult::Update() {
    if (Input::GetKeyDown("Escape") && !isShow) Click_Home();
}

void CtrResult::Fields(FieldVisitor& v) {
    v.Field("score", score);
    v.Field("bestScore", bestScore);
    v.Field("turn", turn);
    v.Field("sliderAnim", sliderAnim);
    v.Field("isExpAnimation", isExpAnimation);
    v.Field("isShow", isShow);
}

// Not a coroutine body itself: it hands on the routine made by Sync, for StartCoroutine to run.
Routine CtrResult::sendcoin(int value) {
    return Sync::ReportCoinReward(value);
}

Routine CtrResult::SendScore() {
    return Sync::ReportBestScore();
}
