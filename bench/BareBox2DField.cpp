/*
 * Builds a walled field of static boxes and bouncing circles in a b2World, steps it, and tallies
 * which bricks the contacts hit. The constructor makes every body; during a step the world calls
 * the listener, which reads the fixtures' tags and lowers the matching entry of hitsPerBrick.
 * Rewind restores only the balls' motion, so the contact counts and brick tallies run on across
 * rewinds.
 */
#include "BareBox2DField.h"

#include <cmath>

#include "play/PlayField.h"

using namespace PlayField;

namespace {
// The engine folds layer numbers onto Box2D's 16 filter bits by their low bits.
constexpr uint16 kBallBit = 1u << (kLayerBall % 16);
constexpr uint16 kBlockBit = 1u << (kLayerBlock % 16);
constexpr uint16 kWallBit = 1u << (kLayerWall % 16);

// Brick fixtures carry their index + 1; walls and balls carry 0.
constexpr uintptr_t kNotABrick = 0;

b2Body* StaticBox(b2World& world, b2Vec2 centre, b2Vec2 size, uint16 category, uintptr_t tag) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = centre;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    // SetAsBox takes half extents: a side wall of 1 by 20 passes 0.5 and 10.
    shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
    // The engine's defaults for a box collider, with the friction the field sets to 0.
    b2FixtureDef fd;
    fd.shape = &shape;
    fd.density = 1;
    fd.friction = 0;
    fd.restitution = 0;
    fd.restitutionThreshold = 1;
    fd.filter.categoryBits = category;
    fd.filter.maskBits = 0xFFFF;
    fd.userData.pointer = tag;
    body->CreateFixture(&fd);
    return body;
}
}  // namespace

// Static bodies never collide with each other, so one side is a ball with tag 0 and at most one
// tag names a brick. Tag 1 lowers entry 0; a wall contact adds to begins alone.
void BareBox2DField::Listener::BeginContact(b2Contact* contact) {
    ++begins;
    uintptr_t a = contact->GetFixtureA()->GetUserData().pointer;
    uintptr_t b = contact->GetFixtureB()->GetUserData().pointer;
    uintptr_t brick = a != kNotABrick ? a : b;
    if (brick != kNotABrick && hits) {
        ++brickHits;
        (*hits)[brick - 1] -= 1;
    }
}

BareBox2DField::BareBox2DField(const std::vector<engine::Vector2>& bricks,
                               const std::vector<BallState>& balls)
    // The engine's world has the default gravity; balls ignore it (gravity scale 0).
    : world(b2Vec2(0.f, -9.81f)),
      hitsPerBrick(bricks.size(), 0),
      start(balls),
      brickCentres(bricks) {
    listener.hits = &hitsPerBrick;
    world.SetContactListener(&listener);

    // The walls of the play scene: left, right, top, and the floor wall under the floor sensor.
    StaticBox(world, {-kHalfWidth - 0.5f, 0}, {1.0f, 20}, kWallBit, kNotABrick);
    StaticBox(world, {kHalfWidth + 0.5f, 0}, {1.0f, 20}, kWallBit, kNotABrick);
    StaticBox(world, {0, kTop + 0.5f}, {kHalfWidth * 2 + 2, 1.0f}, kWallBit, kNotABrick);
    // The top face lies at kFloor - 1, the lower limit that CheckBalls tests.
    StaticBox(world, {0, kFloor - 1.5f}, {kHalfWidth * 2 + 2, 1.0f}, kWallBit, kNotABrick);
    for (size_t i = 0; i < bricks.size(); ++i)
        StaticBox(world, {bricks[i].x, bricks[i].y}, {kBrickWidth, kBrickHeight}, kBlockBit, i + 1);

    ballBodies.reserve(balls.size());
    for (const BallState& s : balls) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(s.position.x, s.position.y);
        def.linearVelocity.Set(s.velocity.x, s.velocity.y);
        def.gravityScale = 0;
        def.fixedRotation = true;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = kBallRadius;
        b2FixtureDef fd;
        fd.shape = &shape;
        fd.density = 1;
        fd.friction = 0;
        fd.restitution = 1;
        // Box2D takes the larger restitution and the smaller threshold of a pair, so the ball's 1
        // and 0 win over the box's 0 and 1 and even slow impacts bounce.
        fd.restitutionThreshold = 0;
        fd.filter.categoryBits = kBallBit;
        // Both fixtures' masks must accept a pair, so clearing this bit keeps balls apart while
        // walls and bricks still match.
        fd.filter.maskBits = static_cast<uint16>(0xFFFF & ~kBallBit);
        fd.userData.pointer = kNotABrick;
        body->CreateFixture(&fd);
        ballBodies.push_back(body);
    }
}

void BareBox2DField::Step() {
    // 8 velocity and 3 position iterations.
    world.Step(0.02f, 8, 3);
}

void BareBox2DField::Second() {
    for (int i = 0; i < 50; ++i) Step();
}

void BareBox2DField::Rewind() {
    for (size_t i = 0; i < ballBodies.size(); ++i) {
        // ballBodies was filled in the order of start, so one index serves both.
        ballBodies[i]->SetTransform({start[i].position.x, start[i].position.y}, 0);
        ballBodies[i]->SetLinearVelocity({start[i].velocity.x, start[i].velocity.y});
        ballBodies[i]->SetAwake(true);
    }
}

// Tests ball centres, not edges; one ball can add to several counters.
BallCheck BareBox2DField::CheckBalls() const {
    BallCheck c;
    for (b2Body* b : ballBodies) {
        b2Vec2 p = b->GetPosition();
        if (std::fabs(p.x) > kHalfWidth || p.y > kTop || p.y < kFloor - 1.0f) ++c.outside;
        if (std::fabs(b->GetLinearVelocity().Length() - kBallSpeed) > kBallSpeed * 0.01f)
            ++c.offSpeed;
        for (engine::Vector2 k : brickCentres)
            if (std::fabs(p.x - k.x) < kBrickWidth * 0.5f &&
                std::fabs(p.y - k.y) < kBrickHeight * 0.5f)
                ++c.insideBrick;
    }
    return c;
}
