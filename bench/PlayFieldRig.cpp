#include "PlayFieldRig.h"

#include <box2d/box2d.h>

#include <cmath>
#include <random>

#include "Ball.h"
#include "Block.h"
#include "BoxCollider2D.h"
#include "CtrBlock.h"
#include "CtrGame.h"
#include "CtrPool.h"
#include "Game.h"
#include "GameObject.h"
#include "GuideLine.h"
#include "PhysicsWorld.h"
#include "PlayField.h"
#include "PlayScene.h"
#include "Player.h"
#include "PoolManager.h"
#include "Scene.h"
#include "SceneManager.h"
#include "Screen.h"
#include "Time.h"

using namespace engine;

namespace {
constexpr int kRows = 6;
// Past this many balls the game's own volley (one ball every 0.035 s) would take longer to set up
// than to measure: the rig fires this many and scatters the rest over the open field.
constexpr int kMostFired = 3000;
constexpr int kFiredBeforeScatter = 1000;

CtrGame* TurnKeeper() {
    return CtrGame::instance();
}
}  // namespace

PlayFieldRig::PlayFieldRig(const Options& o) : options(o), session(o.seed) {
    PlayScene::autoplay = false;
    Screen::width = o.screenWidth;
    Screen::height = o.screenHeight;
    engine = std::make_unique<Engine>();
    Game::InstallModules(*engine);
    if (!SceneManager::LoadScene("3_Play")) {
        failure = "the scene 3_Play did not load";
        return;
    }
    Setup();
}

PlayFieldRig::~PlayFieldRig() {
    renderer.reset();
    painter.reset();
    engine.reset();
}

void PlayFieldRig::Draw() {
    if (!renderer && options.draw) {
        painter = Painter::CreateSoftware(options.screenWidth, options.screenHeight);
        if (painter) renderer = std::make_unique<RenderModule>(*painter);
    }
    if (renderer) renderer->DrawFrame();
}

void PlayFieldRig::DrawInto(Painter& target) {
    renderer = std::make_unique<RenderModule>(target);
    painter.reset();
}

void PlayFieldRig::PhysicsSteps(int n) {
    PhysicsWorld* w = engine->ActiveScene()->FindModule<PhysicsWorld>();
    if (!w) return;
    Time::state.inFixedStep = true;
    for (int i = 0; i < n; ++i) w->Step(Time::fixedDeltaTime());
    Time::state.inFixedStep = false;
}

void PlayFieldRig::Frame() {
    engine->Frame(1.f / 60.f);
    session.AfterFrame();
}

void PlayFieldRig::Second() {
    for (int i = 0; i < 60; ++i) Frame();
}

bool PlayFieldRig::StepUntil(const char* what, double seconds, bool (*done)(PlayFieldRig&)) {
    for (int frames = static_cast<int>(seconds * 60); frames > 0; --frames) {
        if (done(*this)) return true;
        Frame();
    }
    if (done(*this)) return true;
    failure = std::string("timed out waiting for ") + what;
    return false;
}

void PlayFieldRig::Setup() {
    // Before the first frame: the controllers have woken, nothing has started. The game spawns
    // each row with the turn number as the brick health, so a late turn gives unbreakable rows,
    // and from turn 300 on every row has all six cells.
    CtrGame* game = TurnKeeper();
    CtrPool* pool = CtrPool::instance();
    CtrBlock* field = CtrBlock::instance();
    Player* player = Player::instance();
    if (!game || !pool || !field || !player || !player->guideLine) {
        failure = "the play scene lacks its controllers";
        return;
    }
    game->turnCount = options.health;
    // A row gives its first cell to a ball pickup; here it gets a brick like the other five, so
    // that the field holds 36 bricks. The pickup pool is already made, so this only redirects the
    // row's spawn to the brick pool.
    pool->pBlockAddBall = pool->pBlockDefault;
    // The volley must stay in flight: with the floor sensor off, balls bounce off the floor wall
    // below it instead of coming home, so the count holds at N for as long as we measure.
    GameObject* home = engine->Find("InTrigger");
    BoxCollider2D* homeSensor = home ? home->GetComponent<BoxCollider2D>() : nullptr;
    if (!homeSensor) {
        failure = "no floor sensor InTrigger";
        return;
    }
    homeSensor->SetEnabled(false);

    if (!StepUntil("the opening", 3, [](PlayFieldRig&) { return TurnKeeper()->isStart; })) return;
    // Five more turns through the game's own turn step: rows slide down a line, a new one spawns.
    for (int turn = 1; turn < kRows; ++turn) {
        game->NextTurn();
        if (!StepUntil("the next turn", 3, [](PlayFieldRig&) { return !TurnKeeper()->IsLock(); }))
            return;
    }
    // Let the last row finish dropping in.
    for (int i = 0; i < 30; ++i) Frame();
    if (Bricks() != kRows * PlayField::kSlots) {
        failure = "the field holds " + std::to_string(Bricks()) + " bricks, not 36";
        return;
    }

    const int fired = options.balls > kMostFired ? kFiredBeforeScatter : options.balls;
    player->ballMaxCount = player->ballCount = fired;
    player->guideLine->transform().SetRotation(options.aimDegrees);
    player->ShotBall();
    // One ball every 0.035 s; wait for the last, and a little more so that the volley routine has
    // ended and only the turn check is waiting.
    double volley = fired * 0.035 + 5;
    if (!StepUntil("the whole volley in flight", volley,
                   [](PlayFieldRig& r) { return r.BallsInFlight() == Player::instance()->ballMaxCount; }))
        return;
    for (int i = 0; i < 60; ++i) Frame();
    if (options.balls > fired) Scatter(options.balls - fired);
    if (BallsInFlight() != options.balls) {
        failure = "balls came home: " + std::to_string(BallsInFlight()) + " in flight";
        return;
    }
    start = Balls();
}

void PlayFieldRig::Scatter(int count) {
    // Spawned as the volley spawns them, each launched by the game's own SetData along the aim,
    // from a point of the open field between the lowest row and the floor wall, in a direction
    // at least 10 degrees off the horizontal. Seeded, so every run scatters alike.
    using namespace PlayField;
    Player* player = Player::instance();
    std::mt19937 random(options.seed);
    std::uniform_real_distribution<float> x(-kHalfWidth + kBallRadius, kHalfWidth - kBallRadius);
    const float lowestRowBottom = kTopLine - (kRows - 1) * kLineSpacing - kBrickHeight * 0.5f;
    std::uniform_real_distribution<float> y(kFloor - 1.0f + kBallRadius,
                                            lowestRowBottom - kBallRadius);
    std::uniform_real_distribution<float> turn(10.f, 170.f);
    std::bernoulli_distribution down(0.5);
    const float aim = player->shotRot->transform.rotation();
    for (int i = 0; i < count; ++i) {
        float degrees = turn(random) - 90.f + (down(random) ? 180.f : 0.f);
        player->shotRot->transform.SetRotation(degrees);
        GameObject* copy = PoolManager::Spawn(player->selectBall, {x(random), y(random), 0}, 0);
        Ball* ball = copy ? copy->GetComponent<Ball>() : nullptr;
        if (!ball) continue;
        player->activeBall.push_back(ball);
        ball->SetData(1);
    }
    player->shotRot->transform.SetRotation(aim);
}

void PlayFieldRig::Rewind() {
    Player* player = Player::instance();
    if (!player || player->activeBall.size() != start.size()) return;
    // The engine moves a body whose transform was moved before its next step.
    for (size_t i = 0; i < start.size(); ++i) {
        Ball* b = player->activeBall[i];
        Vector3 p = b->transform().position();
        b->transform().SetPosition({start[i].position.x, start[i].position.y, p.z});
        if (b->rb) b->rb->SetVelocity(start[i].velocity);
    }
}

int PlayFieldRig::BallsInFlight() const {
    Player* player = Player::instance();
    return player ? static_cast<int>(player->activeBall.size()) : 0;
}

int PlayFieldRig::Bricks() const {
    std::vector<Block*> blocks;
    engine->ActiveScene()->FindObjectsOfType(blocks);
    int n = 0;
    for (Block* b : blocks)
        if (b->blockHealth > 0 && !b->isDestory) ++n;
    return n;
}

int PlayFieldRig::WorldBodies() const {
    PhysicsWorld* w = engine->ActiveScene()->FindModule<PhysicsWorld>();
    if (!w) return 0;
    int n = 0;
    for (b2Body* b = w->World().GetBodyList(); b; b = b->GetNext())
        if (b->IsEnabled()) ++n;
    return n;
}

std::vector<BallState> PlayFieldRig::Balls() const {
    std::vector<BallState> out;
    if (Player* player = Player::instance())
        for (Ball* b : player->activeBall)
            out.push_back({b->transform().position().xy(), b->rb ? b->rb->velocity() : Vector2{}});
    return out;
}

std::vector<Vector2> PlayFieldRig::BrickCentres() const {
    std::vector<Block*> blocks;
    engine->ActiveScene()->FindObjectsOfType(blocks);
    std::vector<Vector2> out;
    for (Block* b : blocks)
        if (b->blockHealth > 0 && !b->isDestory) out.push_back(b->transform().position().xy());
    return out;
}

BallCheck PlayFieldRig::CheckBalls() const {
    using namespace PlayField;
    BallCheck c;
    std::vector<Vector2> bricks = BrickCentres();
    for (const BallState& b : Balls()) {
        Vector2 p = b.position;
        // The walls' inner faces; the floor wall's top is 1.0 below the floor line.
        if (std::fabs(p.x) > kHalfWidth || p.y > kTop || p.y < kFloor - 1.0f) ++c.outside;
        if (std::fabs(b.velocity.Magnitude() - kBallSpeed) > kBallSpeed * 0.01f) ++c.offSpeed;
        for (Vector2 k : bricks)
            if (std::fabs(p.x - k.x) < kBrickWidth * 0.5f &&
                std::fabs(p.y - k.y) < kBrickHeight * 0.5f)
                ++c.insideBrick;
    }
    return c;
}
