// The hints of the first games: the hand over the field until the first shot, the rocket's line
// the first time it charges, each once for good.
#include "FirstRunHint.h"
#include "PlayFixture.h"
#include "RectTransform.h"
#include "Text.h"

using namespace engine;

namespace {

using FirstRunHintTest = PlayFixture;

TEST_F(FirstRunHintTest, TheHandShowsTheAimUntilTheFirstShotAndNeverAgain) {
    Load();
    GameObject* hint = run->Find("hintAim");
    ASSERT_EQ(hint, nullptr) << "not while the field sets up";
    StepToAiming();
    Frames(1);
    hint = run->Find("hintAim");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(run->Find("hintAim/Plate/Caption")->GetComponent<Text>()->text, FirstRunHint::kAimText);
    RectTransform* hand = run->Find("hintAim/Hand")->GetComponent<RectTransform>();
    Vector2 before = hand->anchoredPosition;
    Step(0.8);
    EXPECT_NE(hand->anchoredPosition, before) << "the hand drags";
    EXPECT_FALSE(GameData::HintAimShown());

    // The hint lets the press through to the field, and the shot ends it.
    ShootUp();
    EXPECT_TRUE(game()->IsLock()) << "the volley is away";
    EXPECT_EQ(run->Find("hintAim"), nullptr);
    EXPECT_TRUE(GameData::HintAimShown());
    StepToNextTurn();
    Frames(2);
    EXPECT_EQ(run->Find("hintAim"), nullptr) << "nor on the next turn";

    // The next game, or the next start of the game, shows it no more.
    Load();
    StepToAiming();
    Frames(2);
    EXPECT_EQ(run->Find("hintAim"), nullptr);
}

TEST_F(FirstRunHintTest, TheRocketsLineShowsTheFirstTimeItChargesOnly) {
    GameData::HintAimShown(true);
    Load();
    StepToAiming();
    ButtonRocket* r = rocket();
    EXPECT_EQ(run->Find("hintRocket"), nullptr);
    r->reloadCount = r->reloadMaxCount - 1;
    r->CheckRocketCoolTime();
    ASSERT_TRUE(r->isRocketReady);
    ASSERT_NE(run->Find("hintRocket"), nullptr);
    EXPECT_EQ(run->Find("hintRocket/Caption")->GetComponent<Text>()->text,
              FirstRunHint::kRocketText);
    EXPECT_TRUE(GameData::HintRocketShown());
    Step(FirstRunHint::kRocketHintSeconds + 0.2);
    EXPECT_EQ(run->Find("hintRocket"), nullptr) << "gone after a while";

    // Used and charged again: no second time.
    r->Click_Rocket();
    r->Cancel();
    r->reloadCount = 0;
    r->isRocketReady = false;
    r->reloadCount = r->reloadMaxCount - 1;
    r->CheckRocketCoolTime();
    ASSERT_TRUE(r->isRocketReady);
    Frames(1);
    EXPECT_EQ(run->Find("hintRocket"), nullptr);
}

}  // namespace
