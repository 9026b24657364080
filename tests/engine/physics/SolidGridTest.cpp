#include "physics/internal/SolidGrid.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

// The grid may only ever skip paths that miss: thousands of short paths through a world of
// boxes, circles and edges (a box's grown mirror is edges and corner circles), each cast for
// real. Any path Box2D finds a shape on must be one the grid lets through; and the open field
// must be skipped, or the grid does nothing.
TEST(SolidGrid, SkipsOnlyPathsThatMissEveryShape) {
    b2World world({0, 0});
    b2BodyDef def;
    def.type = b2_staticBody;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.4f, 0.2f, {1.f, 3.f}, 0.3f);
    body->CreateFixture(&box, 0);
    b2CircleShape circle;
    circle.m_radius = 0.13f;
    circle.m_p = {-1.5f, 2.f};
    body->CreateFixture(&circle, 0);
    b2EdgeShape edge;
    edge.SetTwoSided({-3.f, -4.f}, {3.f, -4.f});  // a floor
    body->CreateFixture(&edge, 0);
    def.position = {0.f, 4.5f};
    b2Body* moved = world.CreateBody(&def);  // a body of its own, away from the origin
    b2PolygonShape brick;
    brick.SetAsBox(0.45f, 0.45f);
    moved->CreateFixture(&brick, 0);
    b2Body* off = world.CreateBody(&def);  // switched off: never a shape
    circle.m_p = {0.f, 0.f};
    off->CreateFixture(&circle, 0);
    off->SetEnabled(false);

    SolidGrid grid;
    grid.Build(world);
    struct Any : b2RayCastCallback {
        bool hit = false;
        float ReportFixture(b2Fixture*, const b2Vec2&, const b2Vec2&, float) override {
            hit = true;
            return 0;
        }
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-3.5f, 3.5f), y(-4.5f, 5.5f), step(-0.4f, 0.4f);
    int hits = 0, skipped = 0;
    for (int i = 0; i < 20000; ++i) {
        Vector2 a{x(random), y(random)}, b{a.x + step(random), a.y + step(random)};
        if (i % 7 == 0) b = a + (b - a) * 20;  // long paths too, leaving the grid now and then
        Any cast;
        if (Vector2::Distance(a, b) > 1e-4f) world.RayCast(&cast, {a.x, a.y}, {b.x, b.y});
        bool may = grid.MayHit(a, b);
        if (cast.hit) {
            ++hits;
            ASSERT_TRUE(may) << a.x << "," << a.y << " to " << b.x << "," << b.y;
        }
        skipped += !may;
    }
    EXPECT_GT(hits, 100);
    EXPECT_GT(skipped, 10000);
    // An empty world has no grid: every path is cast.
    SolidGrid none;
    b2World empty({0, 0});
    none.Build(empty);
    EXPECT_TRUE(none.MayHit({0, 0}, {1, 1}));
}

}  // namespace
}  // namespace engine
