#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Time.h"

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
    // The wait owns its flag through the condition, as a request's wait owns its outcome.
    Routine UntilShared(std::shared_ptr<bool> ready) {
        auto set = [ready] { return *ready; };
        co_await WaitUntil(set);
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

// g++ 12 destroys a closure made inside a co_await expression twice: a shared capture would be
// released once too often (ASan reports the use after free when the wait is written in place).
TEST_F(RoutineFixture, AConditionThatOwnsItsStateResumesOnceItHoldsAndReleasesTheStateOnce) {
    auto ready = std::make_shared<bool>(false);
    std::weak_ptr<bool> watch = ready;
    runner->StartCoroutine(runner->UntilShared(ready));
    Frames(3);
    EXPECT_EQ(runner->finished, 0);
    // This test, the routine's argument, its named condition and the wait's copy of it.
    EXPECT_EQ(ready.use_count(), 4);
    *ready = true;
    Frames(1);
    EXPECT_EQ(runner->finished, 1);
    Frames(1);
    EXPECT_EQ(ready.use_count(), 1);
    ready.reset();
    EXPECT_TRUE(watch.expired());
}

// Only the forms the compiler gets right are accepted in a wait.
TEST(WaitUntilTest, TakesAnOwningConditionOnlyByName) {
    auto owning = [s = std::string("owned")] { return !s.empty(); };
    auto plain = [p = &owning] { return p != nullptr; };
    static_assert(ConditionSafeInAnAwait<decltype(owning)&>);
    static_assert(!ConditionSafeInAnAwait<decltype(owning)>);
    static_assert(ConditionSafeInAnAwait<decltype(plain)>);
    static_assert(!ConditionSafeInAnAwait<std::function<bool()>>);
    static_assert(ConditionSafeInAnAwait<bool (*)()>);
    EXPECT_TRUE(plain());
}
