#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Template.h"
#include "core/Time.h"
#include "tween/TweenManager.h"
#include "tween/Tweens.h"

using namespace engine;

namespace {
struct TweenFixture : ::testing::Test {
    Engine engine;
    GameObject* go = nullptr;
    void SetUp() override {
        TweenManager::Install(engine);
        go = engine.ActiveScene()->CreateGameObject("T");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.f / 60);
    }
};

struct Holder : Component {
    float value = 0;
    int count = 0;
};
}  // namespace

TEST_F(TweenFixture, EveryCurveLandsExactlyOnItsEnd) {
    for (Ease e : {Ease::Linear, Ease::OutCubic, Ease::OutBack, Ease::OutBounce, Ease::OutExpo,
                   Ease::OutElastic, Ease::InOutSine, Ease::InCubic, Ease::OutCirc}) {
        EXPECT_FLOAT_EQ(Evaluate(e, 1.f), 1.f);
        EXPECT_FLOAT_EQ(Evaluate(e, 0.f), 0.f);
    }
    bool done = false;
    Tweens::LocalMoveY(go, 3.f, 0.2f).SetEase(Ease::OutExpo).OnComplete([&] { done = true; });
    Frames(13);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(go->transform.localPosition.y, 3.f);
}

TEST_F(TweenFixture, DelayRelativeAndYoyoLoops) {
    Tweens::MoveX(go, 2.f, 0.5f).SetEase(Ease::Linear).SetRelative().SetDelay(0.5f);
    Frames(30);
    EXPECT_NEAR(go->transform.localPosition.x, 0.f, 1e-4);
    Frames(30);
    EXPECT_NEAR(go->transform.localPosition.x, 2.f, 1e-4);
    Holder* h = go->AddComponent<Holder>();
    Tweens::Float(h, &h->value, 1.f, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Frames(15);
    EXPECT_NEAR(h->value, 1.f, 0.05f);
    Frames(16);
    EXPECT_NEAR(h->value, 0.f, 1e-4);  // there and back once
}

TEST_F(TweenFixture, KillByTargetAndDestroyedTargetsStopQuietly) {
    Holder* h = go->AddComponent<Holder>();
    bool called = false;
    Tweens::Float(h, &h->value, 5.f, 1.f).OnComplete([&] { called = true; });
    Tweens::Scale(go, 2.f, 1.f);
    EXPECT_EQ(Tweens::Kill(h), 1);
    EXPECT_EQ(TweenManager::Instance()->CountOf(go), 1);
    Destroy(go);
    Frames(90);
    EXPECT_FALSE(called);
    EXPECT_EQ(TweenManager::Instance()->ActiveCount(), 0u);
}

TEST_F(TweenFixture, RealTimeTweensRunDuringAPause) {
    Holder* h = go->AddComponent<Holder>();
    Tweens::Float(h, &h->value, 1.f, 0.1f).SetUpdate(true);
    Tweens::LocalMoveY(go, 1.f, 0.1f);
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FLOAT_EQ(h->value, 1.f);
    EXPECT_FLOAT_EQ(go->transform.localPosition.y, 0.f);
    Time::SetTimeScale(1);
}

TEST_F(TweenFixture, IntegerCountUpEndsOnTheTarget) {
    Holder* h = go->AddComponent<Holder>();
    Tweens::Int(h, &h->count, 100, 750, 0.5f).SetEase(Ease::OutCubic);
    Frames(1);
    EXPECT_GT(h->count, 100);
    Frames(40);
    EXPECT_EQ(h->count, 750);
}

// Many targets in the manager's table of targets: killing some (freeing slots in the middle of
// probe runs, and growing past the first room) must leave every other target's tweens findable,
// and a completing kill runs the handlers oldest first, including one a handler starts.
TEST_F(TweenFixture, KillByTargetAmongManyTargetsKeepsTheOthersAndTheirOrder) {
    std::vector<Holder*> holders;
    for (int i = 0; i < 3000; ++i) {
        Holder* h = engine.ActiveScene()->CreateGameObject("H")->AddComponent<Holder>();
        holders.push_back(h);
        for (int k = 0; k <= i % 3; ++k) Tweens::Float(h, &h->value, 1.f, 10.f);
    }
    TweenManager* tweens = TweenManager::Instance();
    for (size_t i = 0; i < holders.size(); i += 2)
        EXPECT_EQ(Tweens::Kill(holders[i]), 1 + int(i % 3));
    for (size_t i = 0; i < holders.size(); ++i)
        EXPECT_EQ(tweens->CountOf(holders[i]), i % 2 ? 1 + int(i % 3) : 0) << i;
    Frames(2);
    EXPECT_EQ(tweens->ActiveCount(), 3000u);  // 1500 odd holders with 1, 2 and 3 tweens in turn

    Holder* h = holders[1];
    std::vector<int> order;
    Tweens::Float(h, &h->value, 2.f, 1.f).OnComplete([&] {
        order.push_back(1);
        Tweens::Float(h, &h->value, 7.f, 1.f).OnComplete([&] { order.push_back(3); });
    });
    Tweens::Float(h, &h->value, 5.f, 1.f).OnComplete([&] { order.push_back(2); });
    EXPECT_EQ(tweens->Kill(h, true), 5);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(h->value, 7.f);
    EXPECT_EQ(tweens->CountOf(h), 0);
}
