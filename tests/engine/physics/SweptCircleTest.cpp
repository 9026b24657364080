#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/Collision2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/SweptCircle2D.h"

using namespace engine;

namespace {
constexpr int kBall = 8, kWall = 10;
constexpr float kR = 0.13f;

// Writes every contact it sees into one shared log, so that the order across objects shows.
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    bool vanishOnHit = false;
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (!log) return;
        log->push_back(gameObject->name + " hit " + c.gameObject->name);
        if (vanishOnHit) gameObject->SetActive(false);
    }
    void OnTriggerEnter2D(Collider2D* o) override {
        log->push_back(gameObject->name + " enter " + o->gameObject->name);
    }
    void OnTriggerStay2D(Collider2D* o) override {
        log->push_back(gameObject->name + " stay " + o->gameObject->name);
    }
};

struct Swept : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;
    bool record = true;
    void SetUp() override {
        PhysicsModule::Install(engine);
        Physics2D::ResetCollisionMatrix();
        Physics2D::IgnoreLayerCollision(kBall, kBall);
    }
    void TearDown() override { Physics2D::ResetCollisionMatrix(); }
    GameObject* Box(const std::string& name, Vector2 at, Vector2 size, bool trigger = false) {
        GameObject* go = engine.ActiveScene()->CreateGameObject(name);
        go->layer = kWall;
        go->transform.localPosition = at;
        auto* b = go->AddComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        if (record) go->AddComponent<Recorder>()->log = &log;
        return go;
    }
    SweptCircle2D* Ball(const std::string& name, Vector2 at, Vector2 velocity, float minAngle = 0) {
        GameObject* go = engine.ActiveScene()->CreateGameObject(name);
        go->layer = kBall;
        go->transform.localPosition = at;
        auto* c = go->AddComponent<SweptCircle2D>();
        c->radius = kR;
        c->minBounceAngle = minAngle;
        c->SetVelocity(velocity);
        if (record) go->AddComponent<Recorder>()->log = &log;
        return c;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(0.02f);
    }
    static Vector2 At(SweptCircle2D* c) { return c->transform().position().xy(); }
};

void ExpectNear(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}
}  // namespace

TEST_F(Swept, BouncesOffFacesCornersAndSeams) {
    // Bricks 1.12 wide in slots 1.2 apart leave a gap of 0.08, narrower than a ball: the two
    // bottom faces are one flat face, and a ball that strikes the joint hits both bricks, the
    // nearer first. A gap wider than a ball is a real gap.
    struct Case {
        const char* what;
        std::vector<std::pair<Vector2, Vector2>> boxes;  // centre, size
        Vector2 start, velocity, after;
        std::vector<std::string> hits;  // the boxes hit, in order
    } cases[] = {
        {"flat face", {{{0, 2}, {4, 0.5f}}}, {0, 0}, {12, 16}, {12, -16}, {"box0"}},
        // Straight up into a lone corner, met at 45 degrees: it leaves level.
        {"lone corner",
         {{{0, 2}, {1, 0.5f}}},
         {0.5f + kR * 0.70710678f, 0},
         {0, 20},
         {20, 0},
         {"box0"}},
        {"seam, straight",
         {{{-0.6f, 2}, {1.12f, 0.5f}}, {{0.6f, 2}, {1.12f, 0.5f}}},
         {0.02f, 0},
         {0, 20},
         {0, -20},
         {"box1", "box0"}},
        {"seam, slanted",
         {{{-0.6f, 2}, {1.12f, 0.5f}}, {{0.6f, 2}, {1.12f, 0.5f}}},
         {0.28f, 0.5f},
         {-5, 19.3649f},
         {-5, -19.3649f},
         {"box0", "box1"}},
        {"gap wider than a ball",
         {{{-0.8f, 2}, {1.2f, 0.5f}}, {{0.8f, 2}, {1.2f, 0.5f}}},
         {0, 0},
         {0, 20},
         {0, 20},
         {}},
    };
    // Each case far from the others, in one world.
    std::vector<SweptCircle2D*> balls;
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        Vector2 away{100.f * static_cast<float>(k), 0};
        std::string tag = std::to_string(k);
        for (size_t i = 0; i < c.boxes.size(); ++i)
            Box("box" + std::to_string(i) + "_" + tag, c.boxes[i].first + away, c.boxes[i].second);
        balls.push_back(Ball("ball_" + tag, c.start + away, c.velocity));
    }
    Steps(8);
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        std::string tag = std::to_string(k);
        ExpectNear(balls[k]->velocity(), c.after, 5e-3f);
        std::vector<std::string> ballHits, otherSide;
        for (const std::string& line : log)
            if (line.rfind("ball_" + tag + " ", 0) == 0)
                ballHits.push_back(line);
            else if (line.size() > tag.size() && line.find(" hit ball_" + tag) != std::string::npos)
                otherSide.push_back(line);
        std::vector<std::string> want, wantOther;
        for (const std::string& box : c.hits) {
            want.push_back("ball_" + tag + " hit " + box + "_" + tag);
            wantOther.push_back(box + "_" + tag + " hit ball_" + tag);
        }
        EXPECT_EQ(ballHits, want);
        EXPECT_EQ(otherSide, wantOther);  // the other side hears of it too
    }
}

TEST_F(Swept, AGrazingBounceLeavesAtTheMinimumAngleAndKeepsItsSpeed) {
    Box("wall", {5, 0}, {1, 20});
    // Nearly level into the wall, going down a little: it leaves at 2.5 degrees, still going down.
    SweptCircle2D* ball =
        Ball("ball", {0, 0}, {20 * std::cos(0.005f), -20 * std::sin(0.005f)}, 2.5f);
    Steps(20);
    Vector2 v = ball->velocity();
    EXPECT_NEAR(v.Magnitude(), 20, 1e-3);
    EXPECT_LT(v.x, 0);
    EXPECT_NEAR(std::asin(-v.y / 20) * 57.29578f, 2.5f, 1e-3);
    EXPECT_LT(At(ball).x, 4.5f - kR + 1e-3f);
}

TEST_F(Swept, ABoxMovedOntoACirclePushesItOut) {
    GameObject* brick = Box("brick", {0, 3}, {1.12f, 0.72f});
    SweptCircle2D* resting = Ball("resting", {0, 0}, {0, 0});
    SweptCircle2D* rising = Ball("rising", {0.3f, -0.5f}, {0, 1});
    Steps(2);
    // The row slides down over both: each ends outside the brick by its radius, below it.
    brick->transform.localPosition = {0, 0.1f};
    Steps(1);
    for (SweptCircle2D* c : {resting, rising}) {
        Vector2 p = At(c);
        EXPECT_LE(p.y, 0.1f - 0.36f - kR + 1e-3f) << c->gameObject->name;
    }
    EXPECT_EQ(resting->velocity().Magnitude(), 0);
}

TEST_F(Swept, AShapeThatVanishesOnAHitIsGoneForLaterEventsAndSteps) {
    GameObject* brick = Box("brick", {0, 2}, {4, 0.5f});
    brick->GetComponent<Recorder>()->vanishOnHit = true;
    Ball("a", {-1, 1.3f}, {0, 20});
    Ball("b", {1, 1.3f}, {0, 20});
    Steps(1);
    // Both bounced in the step; the brick took the first hit and was gone for the second.
    EXPECT_EQ(log, (std::vector<std::string>{"a hit brick", "brick hit a"}));
    SweptCircle2D* c = Ball("c", {0, 1.3f}, {0, 20});
    Steps(4);
    EXPECT_GT(At(c).y, 2.5f);
}

TEST_F(Swept, EventsComeByCircleInTheOrderEnabledThenByHit) {
    Box("top", {0, 2}, {10, 0.5f});
    Box("side", {2, 0}, {0.5f, 10});
    // "c" first, then "a", then "b"; "a" strikes the top and then the side within one step.
    Ball("c", {-1, 1.5f}, {0, 20});
    Ball("a", {1.5f, 1.55f}, {14.14f, 14.14f});
    Ball("b", {-2, 1.5f}, {0, 20});
    Steps(1);
    std::vector<std::string> circles;
    for (const std::string& line : log)
        if (line[1] == ' ') circles.push_back(line);
    EXPECT_EQ(circles,
              (std::vector<std::string>{"c hit top", "a hit top", "a hit side", "b hit top"}));
}

// A circle that leaves gives its slot to another; the events still come in the order enabled,
// and one enabled again comes last.
TEST_F(Swept, EventsKeepTheOrderEnabledWhenCirclesLeaveAndComeBack) {
    Box("top", {0, 2}, {10, 0.5f});
    std::vector<SweptCircle2D*> balls;
    for (const char* name : {"c", "a", "b", "d", "e"})
        balls.push_back(Ball(name, {-2 + static_cast<float>(balls.size()), 1.5f}, {0, 20}));
    auto volley = [&] {
        for (SweptCircle2D* c : balls) {
            c->transform().SetPosition({c->transform().position().x, 1.5f, 0});
            c->SetVelocity({0, 20});
        }
        log.clear();
        Steps(1);
        std::vector<std::string> circles;
        for (const std::string& line : log)
            if (line[1] == ' ') circles.push_back(line.substr(0, 1));
        return circles;
    };
    balls[1]->gameObject->SetActive(false);
    EXPECT_EQ(volley(), (std::vector<std::string>{"c", "b", "d", "e"}));
    balls[0]->gameObject->SetActive(false);
    balls[1]->gameObject->SetActive(true);
    EXPECT_EQ(volley(), (std::vector<std::string>{"b", "d", "e", "a"}));
    EXPECT_EQ(balls[1]->velocity().y, -20) << "the velocity goes with the circle to its new slot";
}

TEST_F(Swept, ACircleAtRestOrPressedOnAWallStepsSafely) {
    Box("wall", {0, 1}, {4, 1});
    SweptCircle2D* still = Ball("still", {-1, 0}, {0, 0});
    // Touching the wall's face exactly and moving into it.
    SweptCircle2D* pressed = Ball("pressed", {1, 0.5f - kR}, {0, 20});
    Steps(3);
    ExpectNear(At(still), {-1, 0}, 0);
    EXPECT_LT(pressed->velocity().y, 0);
    EXPECT_LE(At(pressed).y, 0.5f - kR + 1e-4f);
}

TEST_F(Swept, TriggersReportEnterThenStayAndEnterAgainAfterASwitchOff) {
    GameObject* sensor = Box("sensor", {0, 0}, {4, 4}, true);
    Ball("ball", {0, 0}, {0, 0});
    Steps(3);
    EXPECT_EQ(log, (std::vector<std::string>{"ball enter sensor", "sensor enter ball",
                                             "ball stay sensor", "sensor stay ball",
                                             "ball stay sensor", "sensor stay ball"}));
    log.clear();
    sensor->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Steps(2);
    EXPECT_TRUE(log.empty());
    sensor->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ball enter sensor", "sensor enter ball"}));
}

// A circle that leaves a trigger straight for open field, where it asks for no overlaps at all,
// has left it: coming back after a bounce off a far wall, it enters again.
TEST_F(Swept, ATriggerLeftForOpenFieldIsEnteredAgainOnTheWayBack) {
    Box("sensor", {0, 0}, {1, 1}, true);
    Box("left", {-6.5f, 0}, {1, 4});
    Box("right", {6.5f, 0}, {1, 4});
    // Fast enough to leave the trigger's neighbourhood in one step.
    Ball("ball", {-1.7f, 0}, {45, 0});
    Steps(60);
    auto count = [&](const std::string& line) {
        return std::count(log.begin(), log.end(), line);
    };
    // Every crossing enters: the first, and one after each bounce but perhaps the last.
    const long hits = count("ball hit left") + count("ball hit right");
    EXPECT_GE(hits, 2);
    EXPECT_GE(count("ball enter sensor"), hits);
    for (size_t i = 2; i < log.size(); ++i) {
        if (log[i] != "ball stay sensor") continue;
        EXPECT_TRUE(log[i - 2] == "ball stay sensor" || log[i - 2] == "ball enter sensor")
            << "a stay with no enter before it, at line " << i;
    }
}

// Many circles over the field's own layout for a long time, with rows sliding down under them and
// the lowest row jumping back to the top onto whatever is there. Nothing may leave the walls, end
// inside a brick or lose its speed.
TEST_F(Swept, ThousandsOfCirclesStayInTheFieldOutOfTheBricksAndAtSpeed) {
#ifdef __SANITIZE_ADDRESS__
    const int balls = 200, seconds = 60;  // the sanitizers are slow; the normal build runs it all
#else
    const int balls = 1000, seconds = 600;
#endif
    record = false;
    const float half = 3.6f, top = 5.05f, floor = -4.35f, topLine = top - 0.36f;
    Box("left", {-half - 0.5f, 0}, {1, 20});
    Box("right", {half + 0.5f, 0}, {1, 20});
    Box("top", {0, top + 0.5f}, {9.2f, 1});
    Box("floor", {0, floor - 0.5f}, {9.2f, 1});
    struct Brick {
        GameObject* go;
        int dropping;  // steps left of the drop into the top line
    };
    std::vector<Brick> bricks;
    for (int row = 0; row < 6; ++row)
        for (int slot = 0; slot < 6; ++slot)
            bricks.push_back({Box("brick",
                                  {-half + 1.2f * (static_cast<float>(slot) + 0.5f),
                                   topLine - 0.82f * static_cast<float>(row)},
                                  {1.12f, 0.72f}),
                              0});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-half + 0.2f, half - 0.2f), y(floor + 0.2f, -1.f),
        angle(0.1f, 3.04f);
    std::vector<SweptCircle2D*> circles;
    for (int i = 0; i < balls; ++i) {
        float a = angle(random);
        circles.push_back(
            Ball("c", {x(random), y(random)}, {20 * std::cos(a), 20 * std::sin(a)}, 2.5f));
    }
    int outside = 0, inside = 0, offSpeed = 0;
    for (int step = 0; step < seconds * 50; ++step) {
        // Every 5 s the rows slide down a line over ten steps; the lowest goes back to the top,
        // dropping in from 0.3 above its line, onto whatever is there.
        if (step % 250 < 10) {
            for (Brick& b : bricks) {
                Vector3& p = b.go->transform.localPosition;
                p.y -= 0.082f;
                if (p.y < topLine - 0.82f * 7) {
                    p.y = topLine + 0.3f;
                    b.dropping = 10;
                }
            }
        }
        for (Brick& b : bricks)
            if (b.dropping > 0) {
                --b.dropping;
                b.go->transform.localPosition.y -= 0.03f;
            }
        engine.Frame(0.02f);
        if (step % 10) continue;
        for (SweptCircle2D* c : circles) {
            Vector2 p = At(c);
            if (std::fabs(p.x) > half - kR + 1e-3f || p.y > top - kR + 1e-3f ||
                p.y < floor + kR - 1e-3f)
                ++outside;
            if (std::fabs(c->velocity().Magnitude() - 20) > 1e-3f) ++offSpeed;
            for (const Brick& b : bricks) {
                Vector2 k = b.go->transform.localPosition.xy();
                if (std::fabs(p.x - k.x) < 0.56f && std::fabs(p.y - k.y) < 0.36f) ++inside;
            }
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(inside, 0);
    EXPECT_EQ(offSpeed, 0);
}
