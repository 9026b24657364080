// The shooter: the aim angle, and the return-balls button with its ten-second lockout.
#include "PlayFixture.h"

#include "pool/Pool.h"
#include "pool/PoolManager.h"
#include "ui/RectTransform.h"

using namespace engine;

namespace {

using ShooterTest = PlayFixture;

TEST(AimAngleTest, PointerDirectionGivesTheAimClampedAboveTheHorizontal) {
    struct Case {
        Vector2 pointer;  // relative to the pivot
        float degrees;
    };
    const Case cases[] = {
        {{0, 3}, 0},         {{-2, 2}, 45},           {{2, 2}, -45},   {{1, 0}, -83},
        {{-1, 0}, 83},       {{1, -1}, -83},          {{-1, -1}, -83}, {{0, -2}, -83},
        {{-1, -0.01f}, -83}, {{10, 1.3f}, -82.5927f},  // just above 7 degrees: not clamped
    };
    // A pivot away from the origin makes the cases depend on the pointer minus the pivot; an angle
    // taken from the raw pointer position would fail here.
    const Vector2 pivot{0.5f, -4.2f};
    for (const Case& c : cases)
        EXPECT_NEAR(DragRotation::AimAngle(pivot, pivot + c.pointer), c.degrees, 1e-3f)
            << "pointer " << c.pointer.x << ", " << c.pointer.y;
}

// Follows one gesture from press to flight: the press aims at once, the drag re-aims, and the
// release fires along the last aim. The drag to {-1, 3} should read about 18.43 degrees.
TEST_F(ShooterTest, DragAimsThePivotAndReleaseFiresAlongIt) {
    Load();
    StepToAiming();
    Press(Pivot() + Vector2{3, 3});
    EXPECT_NEAR(player()->guideLine->transform().rotation(), -45.f, 0.05f);
    Drag(Pivot() + Vector2{-1, 3});
    float aim = player()->guideLine->transform().rotation();
    EXPECT_NEAR(aim, DragRotation::AimAngle({0, 0}, {-1, 3}), 0.05f);
    Release(Pivot() + Vector2{-1, 3});
    ASSERT_EQ(player()->activeBall.size(), 1u);
    Frames(1);
    Vector2 v = player()->activeBall[0]->rb->velocity();
    // atan2 measures from the positive x axis and the aim from straight up, hence the 90 degrees
    // taken off after converting from radians. For {-1, 3} that is 108.43 - 90 = 18.43.
    EXPECT_NEAR(std::atan2(v.y, v.x) * 57.29578f - 90.f, aim, 0.1f);
}

TEST_F(ShooterTest, VolleyOfThirtyLeavesWithinAboutOneSecondCountingDown) {
    ResumeSaved(30);
    Load();
    StepToAiming();
    EXPECT_EQ(ui()->textBallCount->text, "x30");
    Press(Pivot() + Vector2{-1, 4});
    double start = Time::timeAsDouble();
    Release(Pivot() + Vector2{-1, 4});  // fires in this frame's input step
    // The first ball has already left during the release, so the count starts at 29 and not 30.
    int last = player()->ballCount;
    EXPECT_EQ(last, 29);
    // The two-second limit ends the loop if the countdown stalls, and the check for zero after it
    // then reports the failure.
    while (player()->ballCount > 0 && Time::timeAsDouble() - start < 2) {
        Frames(1);
        EXPECT_LE(player()->ballCount, last);
        EXPECT_GE(last - player()->ballCount, 0);
        last = player()->ballCount;
        EXPECT_EQ(ui()->textBallCount->text, "x" + std::to_string(last));
    }
    // 29 gaps of 0.035 s after the first ball, with the release frame itself as the first.
    EXPECT_EQ(player()->ballCount, 0);
    // The count can be read once a frame, so the measured time falls on a frame boundary; the
    // tolerance is one frame plus a little for rounding.
    EXPECT_NEAR(Time::timeAsDouble() - start, 1.015 + 1.0 / 60, 1.0 / 60 + 1e-6);
}

TEST_F(ShooterTest, FirstBallHomeMovesTheShooterAndTheNextFliesThereInAShortFlight) {
    ResumeSaved(2);
    Load();
    StepToAiming();
    Shoot(Pivot() + Vector2{-1.5f, 3});
    // Both balls must be out before the second one is picked by index. The pointer is kept because
    // activeBall shrinks as balls come home.
    ASSERT_TRUE(StepUntil([this] { return player()->activeBall.size() == 2; }, 0.2));
    Ball* second = player()->activeBall[1];
    ASSERT_TRUE(StepUntil([this] { return player()->isFirst; }, 20));
    float home = player()->nextPosition.x;
    // The pivot is already at the landing place when isFirst turns true, so the next aim starts
    // from there.
    EXPECT_FLOAT_EQ(Pivot().x, home);
    EXPECT_EQ(player()->guideLine->transform().rotation(), 0.f) << "straightened for the next aim";
    EXPECT_TRUE(player()->center->activeSelf());
    EXPECT_GE(CountSounds("sound_play_sfx_ball_comback"), 1);
    // The wait ends when the second ball's body is switched off or the ball is reset, whichever is
    // seen first. The assertion after it accepts the first case alone, so a ball that jumped home
    // without a flight fails.
    ASSERT_TRUE(StepUntil([&] { return !second->rb->enabled() || second->isReset; }, 20));
    ASSERT_FALSE(second->isReset) << "the second ball flies home";
    // The flight home takes about 0.15 s; the extra frame allows for its end falling between two
    // frames.
    Step(0.15);
    Frames(1);
    EXPECT_TRUE(second->isReset);
    EXPECT_NEAR(second->transform().position().x, home, 1e-4f);
    EXPECT_NEAR(second->transform().position().y, player()->nextPosition.y, 1e-4f);
}

TEST_F(ShooterTest, ReturnWithFiveOfTwentyFiredKeepsTheRestAndTheShooterWhereItWas) {
    ResumeSaved(20);
    Load();
    StepToAiming();
    Step(10);  // the button's lockout runs from the scene's start
    float x = player()->nextPosition.x;
    ShootUp();
    // 15 left of 20 means five balls are out, which activeBall and the pool's active list must
    // both agree on before the button is pressed.
    ASSERT_TRUE(StepUntil([this] { return player()->ballCount == 15; }, 1));
    ASSERT_EQ(player()->activeBall.size(), 5u);
    Pool* balls = PoolManager::FindPool(player()->selectBall);
    ASSERT_NE(balls, nullptr);
    ASSERT_EQ(balls->active.size(), 5u);
    // The mark limits the later count to sounds played after this point.
    size_t mark = Mark();

    ui()->Click_ReturnBall();
    EXPECT_TRUE(player()->isReturnBall);
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect", mark), 1);
    EXPECT_EQ(ui()->btnReturnBall->transform.localScale.x, 0.f);
    // The two steps bracket the 0.25 s flight: at 0.2 s the five balls are still active, at 0.3 s
    // they are gone. An unchanged count also shows that the recall stopped the rest of the volley.
    Step(0.2);
    EXPECT_EQ(balls->active.size(), 5u) << "still on their way home, and no new one fired";
    EXPECT_EQ(player()->ballCount, 15);
    Step(0.1);
    EXPECT_TRUE(balls->active.empty()) << "home after 0.25 s";
    EXPECT_TRUE(player()->activeBall.empty());
    // No ball had landed by itself before the recall, so the shooter keeps the x it fired from.
    EXPECT_FLOAT_EQ(player()->nextPosition.x, x);
    EXPECT_FLOAT_EQ(Pivot().x, x);
    EXPECT_TRUE(player()->center->activeSelf());

    // The recalled volley still counts as a turn, 20 to 21. With no pickup collected the maximum
    // stays 20, and the 15 unfired balls are topped up to it.
    StepToNextTurn(2);
    EXPECT_EQ(game()->turnCount, 21);
    EXPECT_EQ(player()->ballMaxCount, 20);
    EXPECT_EQ(player()->ballCount, 20);
    EXPECT_EQ(ui()->textBallCount->text, "x20");
    ShootUp();
    // Twenty balls need 19 gaps of 0.035 s, about 0.67 s, so 1.5 s leaves ample room.
    EXPECT_TRUE(StepUntil([this] { return player()->ballCount == 0; }, 1.5))
        << "a full volley of 20";
}

TEST_F(ShooterTest, ReturnButtonWaitsTenSecondsOfPlayAndTakesOnePressAVolley) {
    ResumeSaved(30);
    Load();
    StepToAiming();
    // Fire at 9.5 s of play: thirty balls keep the volley in flight past 10 s.
    Frames(570 - static_cast<int>(Time::frameCount()));
    ShootUp();
    // Subtracting the current frame count makes the target an absolute frame, 594 / 60 = 9.9 s,
    // however many frames the opening took.
    Frames(594 - static_cast<int>(Time::frameCount()));  // 9.9 s
    ASSERT_FALSE(player()->activeBall.empty());
    size_t mark = Mark();
    ui()->Click_ReturnBall();
    EXPECT_FALSE(player()->isReturnBall) << "refused at 9.9 s";
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect", mark), 0);
    Frames(600 - static_cast<int>(Time::frameCount()));  // 10.0 s
    ASSERT_FALSE(player()->activeBall.empty());
    ui()->Click_ReturnBall();
    EXPECT_TRUE(player()->isReturnBall) << "taken at 10.0 s";
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect", mark), 1);
    // An accepted press puts the timer back to zero, which is why the second press straight after
    // it is refused without a sound.
    EXPECT_EQ(ui()->timereturn, 0.f);
    ui()->Click_ReturnBall();
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect", mark), 1) << "once a volley";
    StepToNextTurn(2);

    // A pause does not count towards the next ten seconds.
    float before = ui()->timereturn;
    pause()->Open();
    Step(12);
    EXPECT_EQ(ui()->timereturn, before);
    pause()->Close();
    Step(0.2);  // the popup fades out over the field first

    // Nor does a later volley start them afresh.
    ShootUp();
    ASSERT_FALSE(player()->activeBall.empty());
    ui()->Click_ReturnBall();
    EXPECT_FALSE(player()->isReturnBall) << "refused: only " << ui()->timereturn << " s of play";
    StepToNextTurn(20);
    // The next shot has to leave at 9.4 s on this timer, so the volley before it must end earlier
    // than that.
    ASSERT_LT(ui()->timereturn, 9.f)
        << "the volley outlasted the lockout; the test needs a shorter one";
    // Waits on the button's own timer and not on frame numbers, because the frames spent paused
    // did not advance it.
    StepUntil([this] { return ui()->timereturn >= 9.4f; });
    ShootUp();
    // 9.89 s is just short of the limit, so the press below must still be refused and the one at
    // 10 s taken. The single sound counted from the new mark belongs to the second press.
    StepUntil([this] { return ui()->timereturn >= 9.89f; });
    ASSERT_FALSE(player()->activeBall.empty());
    mark = Mark();
    ui()->Click_ReturnBall();
    EXPECT_FALSE(player()->isReturnBall);
    StepUntil([this] { return ui()->timereturn >= 10.f; });
    ASSERT_FALSE(player()->activeBall.empty());
    ui()->Click_ReturnBall();
    EXPECT_TRUE(player()->isReturnBall);
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect", mark), 1);
}

TEST_F(ShooterTest, ReturnButtonWorksThroughTheHud) {
    Load();
    StepToAiming();
    Step(10);
    // Ten balls take 9 x 0.035 = 0.315 s to leave, so the volley is still running when the button
    // is pressed 0.15 s after the shot.
    player()->ballMaxCount = player()->ballCount = 10;
    ShootUp();
    Step(0.15);  // the button has popped up
    ASSERT_FALSE(player()->activeBall.empty());
    auto* button = ui()->btnReturnBall->GetComponent<RectTransform>();
    ASSERT_NE(button, nullptr);
    Vector2 at = button->ScreenCenter();
    // Down and up are queued together at the button's centre and handled in one frame, so the
    // press goes through the pointer input instead of calling Click_ReturnBall directly.
    Input::Queue({PointerAction::Kind::Down, at, ""});
    Input::Queue({PointerAction::Kind::Up, at, ""});
    Frames(1);
    EXPECT_TRUE(player()->isReturnBall);
}

TEST_F(ShooterTest, ReturnAfterTheFirstBallIsHomeGathersEveryBallThere) {
    ResumeSaved(20);
    Load();
    StepToAiming();
    Step(10);
    Shoot(Pivot() + Vector2{-2, 2});
    ASSERT_TRUE(StepUntil([this] { return player()->isFirst; }, 20));
    float home = player()->nextPosition.x;
    ASSERT_FALSE(player()->activeBall.empty());
    // The list is copied because the player's own one empties as the balls arrive, and each ball
    // is checked afterwards.
    std::vector<Ball*> flying = player()->activeBall;
    ui()->Click_ReturnBall();
    ASSERT_TRUE(player()->isReturnBall);
    Step(0.3);
    EXPECT_TRUE(player()->activeBall.empty());
    for (Ball* b : flying) {
        EXPECT_TRUE(b->isReset);
        // Once a ball has landed, the recall gathers the others at its landing place and not where
        // the volley was fired.
        EXPECT_NEAR(b->transform().position().x, home, 1e-4f);
    }
    EXPECT_FLOAT_EQ(Pivot().x, home);
    StepToNextTurn(2);
    EXPECT_EQ(player()->ballCount, player()->ballMaxCount);
}

TEST_F(ShooterTest, PauseMidVolleyFreezesTheBalls) {
    ResumeSaved(10);
    Load();
    StepToAiming();
    Shoot(Pivot() + Vector2{-1, 2});
    Step(0.2);
    ASSERT_FALSE(player()->activeBall.empty());
    // At 0.2 s a volley of ten is not fully out, since that takes 0.315 s. The pause is therefore
    // tested on balls in flight and on balls still waiting to be fired.
    int unfired = player()->ballCount;
    std::vector<Vector3> before;
    for (Ball* b : player()->activeBall) before.push_back(b->transform().position());
    pause()->Open();
    Step(2);
    ASSERT_EQ(player()->activeBall.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Exact equality is meant: a frozen ball must not drift by even a rounding step during the
        // two seconds.
        EXPECT_EQ(player()->activeBall[i]->transform().position().x, before[i].x);
        EXPECT_EQ(player()->activeBall[i]->transform().position().y, before[i].y);
    }
    EXPECT_EQ(player()->ballCount, unfired) << "the volley waits too";
    pause()->Close();
    StepToNextTurn();
    EXPECT_EQ(game()->turnCount, 11);
    EXPECT_EQ(player()->ballCount, player()->ballMaxCount);
}

}  // namespace
