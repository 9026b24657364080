#include <gtest/gtest.h>

#include <vector>

#include "Engine.h"
#include "GameObject.h"
#include "Time.h"

using namespace engine;

namespace {
struct Runner : Component {
    std::vector<long> frames;
    std::vector<double> times;
    int finished = 0;
    Routine Volley(int n, double gap) {
        for (int i = 0; i < n; ++i) {
            times.push_back(Time::timeAsDouble());
            co_await Wait(gap);
        }
        ++finished;
    }
    Routine Inner() {
        co_await Wait(0.1);
        frames.push_back(Time::frameCount());
    }
    Routine Outer() {
        co_await Inner();
        frames.push_back(-Time::frameCount());
        ++finished;
    }
    Routine Forever() {
        for (;;) {
            frames.push_back(Time::frameCount());
            co_await NextFrame();
        }
    }
};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    Runner* runner = nullptr;
    void SetUp() override {
        runner = engine.ActiveScene()->CreateGameObject("R")->AddComponent<Runner>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
};
}  // namespace

TEST_F(RoutineFixture, WaitsCarryTheOvershootForward) {
    // Thirty shots 0.035 s apart leave within about 1.015 s, not thirty times two frames.
    Frames(1);
    runner->StartCoroutine(runner->Volley(30, 0.035));
    Frames(70);
    ASSERT_EQ(runner->times.size(), 30u);
    double span = runner->times.back() - runner->times.front();
    EXPECT_NEAR(span, 29 * 0.035, 1.0 / 60);
}

TEST_F(RoutineFixture, NestedRoutineRunsToItsEndFirst) {
    runner->StartCoroutine(runner->Outer());
    Frames(10);
    ASSERT_EQ(runner->frames.size(), 2u);
    EXPECT_EQ(runner->frames[0], -runner->frames[1]);  // the outer goes on in the same frame
    EXPECT_EQ(runner->finished, 1);
}

TEST_F(RoutineFixture, DeactivationAndStopEndRoutinesForGood) {
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    Frames(3);
    size_t before = runner->frames.size();
    runner->gameObject->SetActive(false);
    runner->gameObject->SetActive(true);
    Frames(3);
    EXPECT_EQ(runner->frames.size(), before);
    EXPECT_FALSE(engine.Routines().IsRunning(h));
    RoutineHandle again = runner->StartCoroutine(runner->Forever());
    runner->StopCoroutine(again);
    Frames(2);
    EXPECT_EQ(runner->frames.size(), before + 1);  // only its first step, run at start
}

TEST_F(RoutineFixture, ScaledWaitsStandStillWhileTimeScaleIsZero) {
    runner->StartCoroutine(runner->Volley(2, 0.5));
    Time::SetTimeScale(0);
    Frames(120);
    EXPECT_EQ(runner->times.size(), 1u);
    Time::SetTimeScale(1);
    Frames(31);
    EXPECT_EQ(runner->times.size(), 2u);
}
