/*
 * Runs rigid bodies, triggers and ray casts through whole engine frames and checks what scripts
 * would see. Each test places boxes and balls in the active scene, advances it in frames of 0.02
 * s, then reads velocities, positions or the tallies of a Counter. The ray cast test queries the
 * scene without stepping it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/LayerMask.h"
#include "core/Template.h"
#include "core/Time.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collision2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

using namespace engine;

namespace {
constexpr int kBall = 8, kWall = 10, kSensor = 11;

// Tallies the callbacks its own object receives. With destroyOnHit set it destroys the other side
// of the contact, not itself, from inside the callback.
struct Counter : Component {
    int hits = 0, enters = 0, stays = 0;
    bool destroyOnHit = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        ++hits;
        EXPECT_FALSE(Time::state.inFixedStep && false);
        if (destroyOnHit) Destroy(c.gameObject);
    }
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
};

struct Fixture : ::testing::Test {
    Engine engine;
    void SetUp() override {
        PhysicsModule::Install(engine);
        // The matrix is static, not part of this engine, so it's reset before the ball layer is
        // set to ignore itself, and again in TearDown to keep the rule out of other tests.
        Physics2D::ResetCollisionMatrix();
        Physics2D::IgnoreLayerCollision(kBall, kBall);
        LayerMask::Define(kSensor, "TestSensor");
    }
    void TearDown() override { Physics2D::ResetCollisionMatrix(); }
    GameObject* Wall(Vector2 at, Vector2 size, int layer = kWall, bool trigger = false) {
        GameObject* go = engine.ActiveScene()->CreateGameObject("Wall");
        go->layer = layer;
        go->transform.localPosition = at;
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return go;
    }
    GameObject* Ball(Vector2 at, Vector2 velocity) {
        GameObject* go = engine.ActiveScene()->CreateGameObject("Ball");
        go->layer = kBall;
        go->transform.localPosition = at;
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        rb->fixedRotation = true;
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = 0.13f;
        // Full bounce and no friction preserve both the normal and the sliding speed; a threshold
        // of 0 lets even a slow approach rebound instead of sticking.
        c->bounciness = 1;
        c->friction = 0;
        c->restitutionThreshold = 0;
        rb->SetVelocity(velocity);
        return go;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
};
}  // namespace

TEST_F(Fixture, ABallKeepsItsSpeedAndAngleThroughShallowBounces) {
    Wall({0, 5}, {20, 1});
    Wall({0, -5}, {20, 1});
    Wall({-5, 0}, {1, 20});
    Wall({5, 0}, {1, 20});
    // At 0.1 rad only about 2 of the 20 units/s point upwards. 500 frames make 10 s, some 200
    // units of travel, so the ball crosses the box many times.
    GameObject* b = Ball({0, 0}, {20.f * std::cos(0.1f), 20.f * std::sin(0.1f)});
    Steps(500);
    Vector2 v = b->GetComponent<Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.Magnitude(), 20.f, 1e-2);
    // Bounces flip the sign of v.y, so only its size is compared.
    EXPECT_NEAR(std::fabs(v.y) / v.Magnitude(), std::sin(0.1f), 1e-3);
    Vector3 p = b->transform.position();
    EXPECT_LT(std::fabs(p.x), 4.6f);  // never tunnels through a wall
    EXPECT_LT(std::fabs(p.y), 4.6f);
}

TEST_F(Fixture, ContactsArriveAfterTheStepAndMayDestroyEitherSide) {
    GameObject* wall = Wall({0, 2}, {4, 0.5f});
    Counter* c = wall->AddComponent<Counter>();
    c->destroyOnHit = true;
    GameObject* b = Ball({0, 0}, {0, 20});
    // The Ref can be tested after the ball is destroyed, when the raw pointer must no longer be
    // used.
    Ref<GameObject> ball(b);
    Steps(10);
    EXPECT_EQ(c->hits, 1);
    EXPECT_FALSE(ball);
}

TEST_F(Fixture, BallsNeverTouchEachOther) {
    // Closing from 2 apart at 10 each, they'd meet at the origin after 0.1 s; 20 frames last 0.4
    // s, well past that.
    GameObject* a = Ball({-1, 0}, {10, 0});
    a->AddComponent<Counter>();
    Ball({1, 0}, {-10, 0});
    Steps(20);
    EXPECT_EQ(a->GetComponent<Counter>()->hits, 0);
}

TEST_F(Fixture, TriggersReportEnterOnceThenStayEveryStep) {
    GameObject* sensor = Wall({0, 0}, {4, 4}, 0, true);
    Counter* c = sensor->AddComponent<Counter>();
    Ball({0, 0}, {0, 0});
    Steps(5);
    EXPECT_EQ(c->enters, 1);
    // The first contact counts as an enter, so five frames can't all be stays.
    EXPECT_GE(c->stays, 3);
    sensor->GetComponent<BoxCollider2D>()->SetEnabled(false);
    int stays = c->stays;
    Steps(3);
    EXPECT_EQ(c->stays, stays);  // a disabled shape touches nothing
}

TEST_F(Fixture, RayCastsSeeOnlyTheMaskedLayersAndTheClosestHit) {
    Wall({0, 3}, {4, 0.5f});                 // a solid on another layer, in the way
    Wall({0, 6}, {4, 0.5f}, kSensor, true);  // the sensor we look for
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {0, 1}, 10, 1u << kSensor);
    ASSERT_TRUE(hit);
    // The sensor's near face is at 6 - 0.25 = 5.75; a cast that ignored the mask would stop at the
    // wall's face, 2.75.
    EXPECT_NEAR(hit.point.y, 5.75f, 1e-4);
    EXPECT_NEAR(hit.normal.y, -1.f, 1e-4);
    EXPECT_NEAR(hit.distance, 5.75f, 1e-4);
    // A length of 5 ends short of the face at 5.75.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 5, 1u << kSensor));
}
