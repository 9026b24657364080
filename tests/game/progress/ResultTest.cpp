// The result screen: what it stores, the new best, experience, levels and coins, and the ways on.
#include <cstdint>

#include "../ScreenFixture.h"
#include "AdsStandIn.h"
#include "CoinGem.h"
#include "CtrGame.h"
#include "CtrResult.h"
#include "EventSystem.h"
#include "GameData.h"
#include "RectTransform.h"
#include "ScreenFit.h"
#include "Slider.h"
#include "SoundList.h"

namespace {

struct Game {
    int score = 0, turn = 1, bricks = 1, lucky = 0, allClear = 0;
};

class ResultTest : public ScreenFixture {
protected:
    // The play scene's figures of a game that just ended, then the result scene.
    void Finish(const Game& g) {
        pm->score = g.score;
        pm->turn = g.turn;
        pm->countBreakeBrick = g.bricks;
        pm->countLuckyBonus = g.lucky;
        pm->countAllClear = g.allClear;
        Open("4_Result");
    }
    CtrResult* result() const { return engine::FindObjectOfType<CtrResult>(); }
    void StepThroughShow() {
        ASSERT_TRUE(StepUntil([this] { return result() && !result()->isShow; }, 60));
    }
    float Scale(engine::GameObject* go) const { return go->transform.localScale.x; }
};

TEST(ResultAward, ExperienceAndCoinsComeFromTheGamesFiguresInFloats) {
    struct Case {
        int turn, score, lucky, allClear;
        float exp;
        int coins;
    } cases[] = {
        {30, 5000, 2, 1, 347.f, 55},
        {1, 499, 0, 0, 23.96f, 1},
        {1, 0, 0, 0, 4.f, 1},
        // The most a stored resume and the score range allow still pays a whole number.
        {9999, 999'999'999, 0, 0, 9999 * 4.f + 999'999'999 * 0.04f, 2'009'999},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(CtrResult::ExpFor(c.turn, c.score, c.lucky, c.allClear), c.exp) << c.turn;
        EXPECT_EQ(CtrResult::CoinsFor(c.turn, c.score, c.lucky, c.allClear), c.coins) << c.turn;
    }
}

TEST_F(ResultTest, ANewBestIsCelebratedStoredAndPaidWithALevelUp) {
    GameData::BestScore(4200);
    GameData::BestTurn(20);
    GameData::Coin(100);
    size_t mark = Mark();
    Finish({5000, 30, 40, 2, 1});
    // Stored at once for a resume, and counted into the totals.
    EXPECT_EQ(GameData::Save_Score(), 5000);
    EXPECT_EQ(GameData::Save_Turn(), 30);
    EXPECT_EQ(GameData::CountPlay(), 1);
    EXPECT_EQ(GameData::CountBreakBricks(), 40);
    EXPECT_EQ(GameData::CountLuckyBonus(), 2);
    EXPECT_EQ(result()->textTurn->text, "Turn 30");
    EXPECT_EQ(result()->textBestScore->text, "4,200");
    EXPECT_EQ(Scale(result()->buttonHome.Get()), 0);

    // The score counts up; it is not shown whole at once.
    Step(0.25);
    EXPECT_NE(result()->textScore->text, "5,000");
    StepThroughShow();
    EXPECT_EQ(result()->textScore->text, "5,000");
    EXPECT_EQ(result()->textBestScore->text, "5,000");
    EXPECT_TRUE(result()->objRibon->activeSelf());
    EXPECT_FLOAT_EQ(Scale(result()->objRibon.Get()), 1);
    EXPECT_EQ(GameData::BestScore(), 5000);
    EXPECT_EQ(GameData::BestTurn(), 30);
    EXPECT_EQ(CountSounds("sound_gameover_sfx_newhighscore", mark), 1);
    EXPECT_GE(CountSounds("sound_gameover_sfx_cameraflash", mark), 1);

    // Level 1 with nothing gathered: 347 fills the bar once and leaves 346 of level 2's 5002.
    EXPECT_EQ(GameData::PlayerLevel(), 2);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 346);
    EXPECT_EQ(result()->textLv->text, "2");
    EXPECT_NEAR(result()->slideExpBar->value, 346.f / 5002.f, 1e-4);
    EXPECT_EQ(CountSounds("sound_result_sfx_levelup", mark), 1);
    EXPECT_TRUE(result()->levelupText->gameObject->activeSelf());
    // The level-up's moment: the burst behind the medal, and everything settled at full size.
    EXPECT_TRUE(result()->levelUpBurst->activeSelf());
    EXPECT_FLOAT_EQ(Scale(result()->levelUpBurst.Get()), 1);
    EXPECT_FLOAT_EQ(Scale(result()->medal.Get()), 1);
    EXPECT_FLOAT_EQ(Scale(result()->levelupText->gameObject), 1);

    EXPECT_EQ(GameData::Coin(), 155);
    EXPECT_EQ(result()->textCoin->text, "55");
    EXPECT_FLOAT_EQ(Scale(result()->coinObject.Get()), 1);
    Step(0.5);
    EXPECT_FLOAT_EQ(Scale(result()->buttonHome.Get()), 1);
    EXPECT_FLOAT_EQ(Scale(result()->buttonPlay.Get()), 1);

    // The flashes stop with the next scene.
    ASSERT_TRUE(Tap("buttonHome"));
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "2_Home"; }, 2));
    size_t home = Mark();
    Step(1);
    EXPECT_EQ(CountSounds("sound_gameover_sfx_cameraflash", home), 0);
}

// The interstitial after a game waits for the show's end: the new best, the level bar and the
// coins are seen first. About four games in five show one, so a few games find it.
TEST_F(ResultTest, TheInterstitialComesOnlyAfterTheShow) {
    auto interstitials = [] {
        int n = 0;
        for (const auto& r : engine::AdsStandIn::Get().Requests()) n += r.kind == "interstitial";
        return n;
    };
    int shownAfter = 0;
    for (int game = 0; game < 5; ++game) {
        SCOPED_TRACE(game);
        GameData::BestScore(100);
        Finish({5000, 30, 40, 0, 0});
        int before = interstitials();
        ASSERT_TRUE(StepUntil(
            [&] {
                if (!result()->isShow) return true;
                EXPECT_EQ(interstitials(), before) << "during the show";
                return false;
            },
            60));
        Step(0.5);
        shownAfter += interstitials() - before;
        Step(engine::AdsStandIn::kAdSeconds);
    }
    EXPECT_GE(shownAfter, 1);
}

TEST_F(ResultTest, AScoreEqualToTheBestIsNoNewBest) {
    GameData::BestScore(5000);
    GameData::BestTurn(44);
    size_t mark = Mark();
    Finish({5000, 30, 10});
    StepThroughShow();
    EXPECT_FALSE(result()->objRibon->activeSelf());
    EXPECT_EQ(GameData::BestScore(), 5000);
    EXPECT_EQ(GameData::BestTurn(), 44);
    EXPECT_EQ(CountSounds("sound_gameover_sfx_newhighscore", mark), 0);
    EXPECT_EQ(CountSounds("sound_gameover_sfx_cameraflash", mark), 0);
    EXPECT_FALSE(pm->isCameraSound);
}

TEST_F(ResultTest, AGameWithNoBrokenBrickPaysNothing) {
    GameData::Coin(70);
    GameData::PlayerExp(0.5f);
    GameData::PlayerLevel(1);
    Finish({0, 1, 0});
    StepThroughShow();
    EXPECT_EQ(GameData::Coin(), 70);
    EXPECT_FLOAT_EQ(GameData::PlayerExp(), 0.5f);
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_EQ(Scale(result()->coinObject.Get()), 0);
    EXPECT_EQ(GameData::CountPlay(), 1) << "the game still counts as played";
}

TEST_F(ResultTest, TheBackKeyWaitsForTheShowThenGoesHome) {
    Finish({800, 5, 3});
    Step(0.3);
    ASSERT_TRUE(result()->isShow);
    BackKey();
    Step(0.5);
    EXPECT_EQ(SceneName(), "4_Result");
    StepThroughShow();
    BackKey();
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "2_Home"; }, 2));
}

TEST_F(ResultTest, ABackKeyHeldThroughTheShowIsNoPressAfterIt) {
    Finish({800, 5, 3});
    Step(0.3);
    engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, "Escape"});
    StepThroughShow();
    Step(0.5);
    EXPECT_EQ(SceneName(), "4_Result") << "the key went down during the show";
    engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, "Escape"});
    Frames(1);
    BackKey();
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "2_Home"; }, 2));
}

TEST_F(ResultTest, ReplayAfterAWatchedVideoResumesTheGameJustPlayed) {
    Finish({800, 5, 3});
    StepThroughShow();
    Step(0.5);
    ASSERT_TRUE(Tap("buttonReplay"));
    EXPECT_FALSE(pm->commonUI->eventSystem->activeSelf()) << "no second press while the video runs";
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "3_Play"; }, 8));
    ASSERT_TRUE(StepUntil([] { return CtrGame::instance() && CtrGame::instance()->isStart; }, 3));
    EXPECT_EQ(CtrGame::instance()->turnCount, 5) << "the ended game goes on at its turn";
}

TEST_F(ResultTest, PlayStartsANewGameAndReplayWithoutAVideoStaysWithTouchOn) {
    engine::AdsStandIn::Get().Configure(engine::AdsMode::Never, 1);
    Finish({800, 5, 3});
    StepThroughShow();
    Step(0.5);
    ASSERT_TRUE(Tap("buttonReplay"));
    EXPECT_EQ(Toasts("Rewarded video is not ready at the moment! Please try again later!"), 1);
    EXPECT_TRUE(pm->commonUI->eventSystem->activeSelf()) << "touch is back on";
    EXPECT_FALSE(pm->isSaveGameStart);
    Step(0.5);
    EXPECT_EQ(SceneName(), "4_Result");

    ASSERT_TRUE(Tap("buttonPlay"));
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "3_Play"; }, 2));
    EXPECT_FALSE(pm->isSaveGameStart) << "a new game, not a resume";
}

TEST_F(ResultTest, BadStoredValuesShowSomethingSensible) {
    struct Case {
        const char* what;
        int level;
        float exp;
        int coin;
        const char* shownLevel;
        float bar;
        int coinAfter;
    } cases[] = {
        // Level 0 reads as level 1, whose bar is one point long.
        {"level 0", 0, 0, 0, "1", 0, 55},
        // More than the level holds reads as a full bar, one step short of the level-up.
        {"exp above the level", 2, 1e9f, 0, "2", 1, 55},
        {"exp not a number", 2, NAN, 0, "2", 0, 55},
        // A balance at the top of the int range reads as the most the wallet holds, and stays.
        {"coins near the limit", 1, 0, INT32_MAX - 3, "1", 0, 999'999'999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::SetInt("PlayerLevel", c.level);
        engine::PlayerPrefs::SetFloat("PlayerExp", c.exp);
        engine::PlayerPrefs::SetInt("Coin", c.coin);
        Finish({5000, 30, 40, 2, 1});
        EXPECT_EQ(result()->textLv->text, c.shownLevel);
        EXPECT_FLOAT_EQ(result()->slideExpBar->value, c.bar);
        StepThroughShow();
        EXPECT_GE(GameData::PlayerLevel(), 1);
        EXPECT_LE(GameData::PlayerExp(), GameData::PlayerMaxExp());
        EXPECT_EQ(GameData::Coin(), c.coinAfter);
    }
}

}  // namespace

namespace {
// On every shape the screen is laid out for, from the shortest (9:16, the desktop window's shape)
// to the narrowest, the title, the turn, the new-best ribbon and the score card stand apart.
TEST_F(ResultTest, ANewBestLaysOutApartOnEveryScreenShape) {
    auto box = [this](const char* path) {
        return run->Find(path)->GetComponent<engine::RectTransform>()->CanvasRect();
    };
    for (auto [w, h] : {std::pair{1080, 1920}, {1080, 2340}, {1200, 700}, {270, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::ScreenFit::SetWindowSize(w, h);
        GameData::BestScore(100);
        Finish({5000, 30, 40});
        StepThroughShow();
        engine::Rect title = box("Title"), turn = box("textTurn"), ribbon = box("objRibon/Band"),
                     card = box("Card");
        EXPECT_LE(title.yMax(), turn.y);
        EXPECT_LE(turn.yMax(), ribbon.y) << "the ribbon over the turn";
        EXPECT_LE(ribbon.y, card.y) << "the ribbon sits on the card's top edge";
        EXPECT_GE(ribbon.yMax(), card.y);
    }
    engine::ScreenFit::SetWindowSize(1080, 1920);
}
}  // namespace
