/*
 * Builds the field as game objects in an engine of its own and steps that scene's physics
 * directly, without running engine frames. Each box carries a component that adds its collisions
 * to one slot of a shared array, so hit counts come out in the field's order. Rewind and ClearHits
 * are separate, and a fresh run needs both.
 */
#include "SweptField.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/BoxCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/SweptCircle2D.h"
#include "play/PlayField.h"

using namespace engine;

namespace {
// What a game needs at the least from a hit: that it happened, and to what.
struct HitCounter : Component {
    // Must be set before the first collision, which writes through it unchecked.
    long* count = nullptr;
    void OnCollisionEnter2D(const Collision2D&) override { ++*count; }
};
}  // namespace

SweptField::SweptField(const FieldLayout& field, float radius, float minBounceDegrees)
    : engine(std::make_unique<Engine>()), start(field.balls), hits(field.boxes.size(), 0) {
    PhysicsModule::Install(*engine);
    Physics2D::IgnoreLayerCollision(PlayField::kLayerBall, PlayField::kLayerBall);
    Scene* scene = engine->ActiveScene();
    for (size_t i = 0; i < field.boxes.size(); ++i) {
        const FieldBox& fb = field.boxes[i];
        GameObject* go = scene->CreateGameObject(fb.brick ? "brick" : "wall");
        go->layer = fb.brick ? PlayField::kLayerBlock : PlayField::kLayerWall;
        go->transform.localPosition = {fb.centre.x, fb.centre.y, 0};
        go->AddComponent<BoxCollider2D>()->size = fb.size;
        // The address stays valid because hits gets its full size in the initialiser list and is
        // not resized afterwards.
        go->AddComponent<HitCounter>()->count = &hits[i];
    }
    for (const BallState& s : field.balls) {
        GameObject* go = scene->CreateGameObject("ball");
        go->layer = PlayField::kLayerBall;
        go->transform.localPosition = {s.position.x, s.position.y, 0};
        auto* c = go->AddComponent<SweptCircle2D>();
        c->radius = radius;
        c->minBounceAngle = minBounceDegrees;
        c->SetVelocity(s.velocity);
        balls.push_back(c);
    }
    physics = &scene->Module<PhysicsWorld>();
}

SweptField::~SweptField() = default;

void SweptField::Step(float dt) {
    // This flag is shared state, raised only around the step, since the physics is called here
    // directly.
    Time::state.inFixedStep = true;
    physics->Step(dt);
    Time::state.inFixedStep = false;
}

void SweptField::Rewind() {
    // Balls and starts were filled in the same order, so one index serves both.
    for (size_t i = 0; i < balls.size(); ++i) {
        balls[i]->transform().SetPosition({start[i].position.x, start[i].position.y, 0});
        balls[i]->SetVelocity(start[i].velocity);
    }
}

void SweptField::ClearHits() {
    std::fill(hits.begin(), hits.end(), 0);
}

std::vector<BallState> SweptField::Balls() const {
    std::vector<BallState> out;
    for (SweptCircle2D* c : balls) out.push_back({c->transform().position().xy(), c->velocity()});
    return out;
}
