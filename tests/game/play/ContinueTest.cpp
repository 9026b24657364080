// The continue popup of game over: the count-up, the decline button, and a continue bought with a
// rewarded video from the ads stand-in.
#include "PlayFixture.h"
#include "ads/ADManager.h"
#include "frame/CommonUI.h"
#include "frame/SoundManager.h"
#include "platform/AdsStandIn.h"
#include "ui/Button.h"

#include <algorithm>

using namespace engine;

namespace {

class ContinueTest : public PlayFixture {
protected:
    // A new game of six rows, ready for aiming.
    void SixRows() {
        Load();
        StepToAiming();
        for (int i = 0; i < 5; ++i) {
            game()->NextTurn();
            StepToNextTurn(2);
        }
    }
    // The oldest row reaches the last line in the next advance, which banks `turnScore`; returns
    // once the popup is up. Starts a game of six rows when none runs.
    void PlayToGameOver(int turnScore = 0) {
        if (!game()) SixRows();
        ASSERT_FALSE(field()->blockGroups.empty());
        BlockGroup* oldest = field()->blockGroups.front();
        int line = static_cast<int>(field()->transfomY.size()) - 2;
        oldest->id = line;
        oldest->transform().SetPosition(
            field()->transfomY[static_cast<size_t>(line)]->transform.position());
        game()->turnScore = turnScore;
        game()->NextTurn();
        ASSERT_TRUE(StepUntil([this] { return game()->isGameOver; }, 2));
        ASSERT_TRUE(popup()->gameObject->activeInHierarchy());
    }

    PopupContinue* popup() const { return ui()->_PopupContinue.Get(); }
    float DeclineScale() const { return popup()->btnNoThanks->transform.localScale.x; }
    bool ContinueShown() const { return popup()->buttonContinue->activeInHierarchy(); }
    AdsStandIn& ads() const { return AdsStandIn::Get(); }
    const std::vector<std::string>& Toasts() const { return CommonUI::ToastLog(); }
    AudioSource* Loop() const { return SoundManager::Existing()->activeEffectLoop; }
    // No empty band is left where the continue button was, and the box still holds the button.
    void ExpectDeclineRightUnderTheBest() const {
        auto rect = [](GameObject* g) { return g->GetComponent<RectTransform>()->CanvasRect(); };
        Rect best = rect(popup()->textBest->gameObject), decline = rect(popup()->btnNoThanks);
        Rect box = rect(popup()->popupBg);
        EXPECT_LT(decline.y - best.yMax(), 200) << "gap between the best line and the button";
        EXPECT_GT(decline.y, best.yMax());
        EXPECT_LT(decline.yMax(), box.yMax());
    }
};

TEST_F(ContinueTest, CountUpFromZeroWithItsLoopAndTheDeclineButtonAfterOneAndAHalfSeconds) {
    struct Case {
        int score;
        const char* shown;
    } cases[] = {{0, "0"}, {1234, "1,234"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        SixRows();
        manager->score = 0;
        size_t mark = Mark();
        PlayToGameOver(c.score);
        EXPECT_EQ(manager->score, c.score);
        EXPECT_EQ(popup()->textTurn->text, "Turn " + std::to_string(game()->turnCount));
        EXPECT_EQ(popup()->textScore->text, "0");
        EXPECT_EQ(CountSounds("sound_continue_sfx_default", mark), 1);
        ASSERT_TRUE(Loop()->isPlaying());
        EXPECT_EQ(Loop()->clip->name, "Sounds/sound_result_sfx_score");
        EXPECT_TRUE(Loop()->loop);
        EXPECT_EQ(DeclineScale(), 0.f);

        Step(0.25);
        if (c.score > 0) {
            EXPECT_NE(popup()->textScore->text, "0") << "counting";
            EXPECT_NE(popup()->textScore->text, c.shown) << "counting";
        }
        Step(0.3);
        EXPECT_EQ(popup()->textScore->text, c.shown);
        EXPECT_FALSE(Loop()->isPlaying());
        Step(0.9);
        EXPECT_EQ(DeclineScale(), 0.f) << "still waiting at 1.45 s";
        Step(0.35);
        EXPECT_EQ(DeclineScale(), 1.f);
        EXPECT_TRUE(ContinueShown());
        EXPECT_TRUE(game()->IsLock());
    }
}

TEST_F(ContinueTest, DeclineGoesToTheResultScreen) {
    PlayToGameOver();
    Step(2);
    Tap("btnNoThanks");
    ASSERT_TRUE(StepUntil([this] { return run->ActiveScene()->name == "4_Result"; }, 3));
    EXPECT_TRUE(ads().Requests().empty());
}

TEST_F(ContinueTest, AFinishedVideoContinuesTheSameTurnWithFourRowsGoneAndEveryBall) {
    SixRows();
    player()->ballMaxCount = 7;
    PlayToGameOver();
    int turn = game()->turnCount;
    Step(0.5);
    // The oldest first, with the row spawned in the advance that ended the game.
    std::vector<BlockGroup*> rows = field()->blockGroups;
    ASSERT_GE(rows.size(), 5u);

    Tap("buttonContinue");
    EXPECT_TRUE(popup()->isClick);
    ASSERT_TRUE(ads().IsShowing());
    Step(AdsStandIn::kAdSeconds - 0.1);
    EXPECT_TRUE(game()->isGameOver) << "nothing is granted before the video's end";
    Step(0.2);
    ASSERT_EQ(ads().Requests().size(), 1u);
    EXPECT_EQ(ads().Requests()[0].outcome, "watched");
    EXPECT_EQ(Toasts().back(), "Continue");
    EXPECT_FALSE(ContinueShown());

    StepToAiming(2);
    EXPECT_FALSE(popup()->gameObject->activeInHierarchy());
    EXPECT_EQ(game()->turnCount, turn);
    EXPECT_EQ(field()->blockGroups, std::vector<BlockGroup*>(rows.begin() + 4, rows.end()));
    EXPECT_EQ(player()->ballCount, 7);

    // The next game over of this game offers only the way out, in a box closed up around it.
    PlayToGameOver();
    EXPECT_FALSE(ContinueShown());
    Step(2);
    EXPECT_EQ(DeclineScale(), 1.f);
    ExpectDeclineRightUnderTheBest();
}

TEST_F(ContinueTest, TheAdvertisementCoversThePopupUntilItEnds) {
    PlayToGameOver();
    Step(2);
    Tap("buttonContinue");
    ASSERT_TRUE(ads().IsShowing());
    Tap("btnNoThanks");
    Step(1);
    EXPECT_EQ(run->ActiveScene()->name, "3_Play") << "the decline button lies under the card";
    Step(AdsStandIn::kAdSeconds);
    EXPECT_FALSE(ads().IsShowing());
    EXPECT_FALSE(game()->isGameOver);
}

TEST_F(ContinueTest, TwoQuickPressesAskForOneVideo) {
    PlayToGameOver();
    Step(0.3);
    // Two presses in one frame, before the advertisement covers the screen, then one on the card.
    Button* button = Find("buttonContinue")->GetComponent<Button>();
    button->Click();
    button->Click();
    Tap("buttonContinue");
    EXPECT_EQ(ads().Requests().size(), 1u);
    EXPECT_EQ(std::count(ads().Calls().begin(), ads().Calls().end(), "ShowRewardedVideo(A)"), 1);
}

TEST_F(ContinueTest, NotReadyLeavesTheButtonAndAFailedVideoRemovesIt) {
    PlayToGameOver();
    Step(0.3);
    Tap("buttonContinue");
    ASSERT_TRUE(popup()->isClick);
    ADManager::Existing()->action(ShowAction::notready);
    EXPECT_FALSE(popup()->isClick);
    EXPECT_TRUE(ContinueShown());

    // The video is closed before its end.
    ads().Card()->Close();
    EXPECT_FALSE(popup()->isClick);
    EXPECT_FALSE(ContinueShown());
    EXPECT_EQ(Toasts().back(), "failed to sea rewarded video");
    EXPECT_TRUE(game()->isGameOver);
    EXPECT_EQ(ads().Requests().back().outcome, "skipped");
    Step(2);
    ExpectDeclineRightUnderTheBest();
}

TEST_F(ContinueTest, NothingToShowFailsWithBothToastsAndRemovesTheButton) {
    ads().Configure(AdsMode::Never, 1);
    PlayToGameOver();
    Step(0.3);
    Tap("buttonContinue");
    ASSERT_GE(Toasts().size(), 2u);
    EXPECT_EQ(Toasts()[Toasts().size() - 2],
              "Rewarded video is not ready at the moment! Please try again later!");
    EXPECT_EQ(Toasts().back(), "failed to sea rewarded video");
    EXPECT_FALSE(ContinueShown());
    EXPECT_FALSE(ads().IsShowing());
}

TEST_F(ContinueTest, AContinueGrantedDuringTheCountUpStopsItsLoop) {
    // With only an interstitial to show, the continue is granted at once, while the score still
    // counts up; the popup closes and its looping sound must go with it.
    ads().Configure(AdsMode::InterstitialOnly, 1);
    PlayToGameOver(500);
    Step(0.25);
    ASSERT_TRUE(Loop()->isPlaying());
    Tap("buttonContinue");
    ASSERT_GE(Toasts().size(), 2u);
    EXPECT_EQ(Toasts()[Toasts().size() - 2], "Continue");
    EXPECT_EQ(Toasts().back(), "Interstitial closed ");
    Step(0.3);
    EXPECT_FALSE(popup()->gameObject->activeInHierarchy());
    EXPECT_FALSE(Loop()->isPlaying());
}

}  // namespace

namespace {
// The pause keys at game over and under a full-screen advertisement: nothing pauses there, so
// no way leads past the result screen, and the field under an advertisement takes no key.
TEST_F(ContinueTest, PauseKeysAnswerNeitherAtGameOverNorUnderAnAdvertisement) {
    auto tap = [this](const char* key) {
        KeyDown(key);
        Frames(1);
        KeyUp(key);
        Frames(1);
    };
    PlayToGameOver();
    Step(2);
    for (const char* key : {"Escape", "P"}) {
        tap(key);
        EXPECT_FALSE(pause()->isOn) << key << " at game over";
        EXPECT_EQ(Time::timeScale(), 1.f) << key;
    }
    Tap("buttonContinue");
    ASSERT_TRUE(ads().IsShowing());
    tap("Escape");
    EXPECT_FALSE(pause()->isOn) << "under the video";
    Step(AdsStandIn::kAdSeconds);
    ASSERT_EQ(Toasts().back(), "Continue");
    StepToAiming(2);
    ASSERT_FALSE(game()->isGameOver);

    // Mid-game, under an interstitial: neither the pause keys nor the aim and fire keys reach
    // the field; once it is gone they do again.
    ADManager::Existing()->ShowInterstitialAd();
    ASSERT_TRUE(ads().IsShowing());
    float aim = player()->guideLine->transform().rotation();
    KeyDown("Left");
    Step(0.3);
    KeyUp("Left");
    tap("Space");
    tap("Escape");
    EXPECT_FALSE(pause()->isOn);
    EXPECT_EQ(player()->guideLine->transform().rotation(), aim) << "the aim stayed";
    EXPECT_TRUE(player()->activeBall.empty()) << "nothing was fired";
    Step(AdsStandIn::kAdSeconds);
    ASSERT_FALSE(ads().IsShowing());
    tap("Escape");
    EXPECT_TRUE(pause()->isOn) << "the back key pauses again";
}
}  // namespace
