// The fast-forward button of long volleys.
#include "PlayFixture.h"
#include "play/FastForward.h"
#include "ui/RectTransform.h"

using namespace engine;

namespace {

using FastForwardTest = PlayFixture;

// Presses and releases the button where it stands on the screen, as the driver's click does.
void TapAt(GameObject* button) {
    Vector2 p = button->GetComponent<RectTransform>()->ScreenCenter();
    Input::Queue({PointerAction::Kind::Down, p, {}});
    Input::Queue({PointerAction::Kind::Up, p, {}});
}

TEST_F(FastForwardTest, ShowsFourSecondsIntoAVolleyCyclesTheSpeedAndResetsWhenTheVolleyEnds) {
    ResumeSaved(200);  // a long volley: 200 balls take 7 s to leave
    Load();
    StepToAiming();
    GameObject* button = Find("FastForward")->GetComponent<FastForward>()->btnFastForward;
    FastForward* ff = Find("FastForward")->GetComponent<FastForward>();
    ShootUp();
    Step(3.5);
    EXPECT_FALSE(button->activeSelf());
    Step(0.6);
    ASSERT_TRUE(button->activeInHierarchy());
    // Each press doubles the fixed steps a frame, then back to one; scaled time keeps its pace.
    for (int want : {2, 4, 1, 2}) {
        float before = Time::time();
        TapAt(button);
        Frames(1);
        EXPECT_EQ(Time::fixedStepRepeat(), want);
        EXPECT_EQ(ff->speed, want);
        EXPECT_NEAR(Time::time() - before, 1.f / 60.f, 1e-4);
    }
    // At 2x the balls cover twice the ground in a frame.
    ASSERT_FALSE(player()->activeBall.empty());
    Ball* ball = player()->activeBall.back();
    Vector2 from = ball->transform().position().xy();
    Frames(3);
    if (!ball->isReset) {  // five fixed steps of 0.4 units in three frames, bounces aside
        EXPECT_GT(Vector2::Distance(ball->transform().position().xy(), from), 1.2f);
    }
    StepToNextTurn();
    EXPECT_EQ(Time::fixedStepRepeat(), 1);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(FastForwardTest, LeavingTheFieldMidVolleyDropsTheSpeed) {
    ResumeSaved(200);
    Load();
    StepToAiming();
    ShootUp();
    Step(4.2);
    TapAt(Find("btnFastForward"));
    Frames(1);
    ASSERT_EQ(Time::fixedStepRepeat(), 2);
    SceneManager::LoadScene("2_Home");
    Frames(2);
    EXPECT_EQ(Time::fixedStepRepeat(), 1);
}

}  // namespace
