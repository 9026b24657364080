#include "physics/internal/GrownShapes.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Same(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A direct cast must give exactly what Box2D's world cast gives through the swept path's callback
// (nearest outer face of a solid the filter lets through), bit for bit, or say it cannot. Shapes:
// boxes turned and not, side by side with a narrow gap (where edges and corner circles meet and
// overlap), a circle, a switched-off solid and one on a layer the circle ignores; rays of every
// length from all over, many of them grazing corners.
TEST(GrownShapes, CastsGiveBox2DsAnswerBitForBitOrAskForIt) {
    Engine engine;
    PhysicsModule::Install(engine);
    struct Made {
        Vector2 at, size;
        float turn;
        int layer;
    } made[] = {{{-0.6f, 2}, {1.12f, 0.72f}, 0, 0}, {{0.6f, 2}, {1.12f, 0.72f}, 0, 0},
                {{0, -2}, {3, 0.5f}, 33, 0},        {{3, 0}, {0.5f, 6}, 0, 0},
                {{-3, 0.5f}, {1, 1}, 0, 5},         {{-2, -1}, {0.4f, 0.4f}, 90, 0}};
    std::vector<Collider2D*> colliders;
    for (const Made& m : made) {
        GameObject* go = engine.ActiveScene()->CreateGameObject("box");
        go->layer = m.layer;
        go->transform.localPosition = m.at;
        go->transform.localRotation = m.turn;
        go->AddComponent<BoxCollider2D>()->size = m.size;
        colliders.push_back(go->GetComponent<BoxCollider2D>());
    }
    GameObject* round = engine.ActiveScene()->CreateGameObject("round");
    round->transform.localPosition = {1.5f, -0.5f};
    round->AddComponent<CircleCollider2D>()->radius = 0.3f;
    colliders.push_back(round->GetComponent<CircleCollider2D>());
    engine.Frame(0.02f);  // the shapes are made at the first step

    // The query world as the swept circles' has it: each solid grown by the circle's radius.
    const float r = 0.13f;
    b2World query({0, 0});
    for (size_t i = 0; i < colliders.size(); ++i) {
        const b2Fixture* source = colliders[i]->Fixture();
        ASSERT_NE(source, nullptr);
        b2BodyDef def;
        def.position = source->GetBody()->GetPosition();
        def.angle = source->GetBody()->GetAngle();
        b2Body* body = query.CreateBody(&def);
        b2FixtureDef fd;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(colliders[i]);
        if (source->GetShape()->GetType() == b2Shape::e_circle) {
            b2CircleShape grown = *static_cast<const b2CircleShape*>(source->GetShape());
            grown.m_radius += r;
            fd.shape = &grown;
            body->CreateFixture(&fd);
            continue;
        }
        auto* poly = static_cast<const b2PolygonShape*>(source->GetShape());
        for (int k = 0; k < poly->m_count; ++k) {
            b2Vec2 a = poly->m_vertices[k], b = poly->m_vertices[(k + 1) % poly->m_count];
            b2EdgeShape edge;
            edge.SetTwoSided(a + r * poly->m_normals[k], b + r * poly->m_normals[k]);
            fd.shape = &edge;
            body->CreateFixture(&fd);
            b2CircleShape corner;
            corner.m_p = a;
            corner.m_radius = r;
            fd.shape = &corner;
            body->CreateFixture(&fd);
        }
        if (i == 3) body->SetEnabled(false);
    }
    GrownShapes shapes;
    shapes.Build(query);

    const std::uint16_t category = 1u << 8, mask = 0xFFFF & ~(1u << 5);
    struct Cast : b2RayCastCallback {
        Vector2 dir;
        std::uint16_t category, mask;
        const b2Fixture* fixture = nullptr;
        Vector2 normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& n, float at) override {
            auto* o = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
            const b2Filter& filter = o->Fixture()->GetFilterData();
            if (!(filter.categoryBits & mask) || !(filter.maskBits & category)) return -1.f;
            Vector2 outward{n.x, n.y};
            if (f->GetShape()->GetType() == b2Shape::e_edge) {
                auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
                b2Vec2 along = e->m_vertex2 - e->m_vertex1;
                b2Vec2 local{along.y, -along.x};
                local.Normalize();
                b2Vec2 w = b2Mul(f->GetBody()->GetTransform().q, local);
                outward = {w.x, w.y};
            }
            if (Vector2::Dot(outward, dir) >= 0) return -1.f;
            fixture = f;
            normal = outward;
            fraction = at;
            return at;
        }
    };
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coord(-4.5f, 4.5f), len(0.001f, 3.f), turn(0, 6.2831853f);
    // Grazing: from near a corner of the pair with the narrow gap, along its faces.
    std::uniform_real_distribution<float> near(-1e-3f, 1e-3f);
    int hits = 0, asked = 0;
    for (int i = 0; i < 200000; ++i) {
        Vector2 a{coord(random), coord(random)};
        if (i % 2) a = Vector2{0.04f + near(random), 2 - 0.36f - r - 0.3f + near(random)};
        float t = turn(random), l = len(random);
        Vector2 b = a + Vector2{std::cos(t), std::sin(t)} * l;
        Vector2 d = b - a;
        Vector2 dir = d / d.Magnitude();
        Cast box2d;
        box2d.dir = dir;
        box2d.category = category;
        box2d.mask = mask;
        query.RayCast(&box2d, {a.x, a.y}, {b.x, b.y});
        GrownShapes::Hit direct;
        if (!shapes.Cast(a, b, dir, category, mask, direct)) {
            ++asked;
            continue;
        }
        ASSERT_EQ(direct.fixture, box2d.fixture) << "ray " << i;
        if (!direct.fixture) continue;
        ++hits;
        ASSERT_TRUE(Same(direct.fraction, box2d.fraction)) << "ray " << i;
        ASSERT_TRUE(Same(direct.normal.x, box2d.normal.x) && Same(direct.normal.y, box2d.normal.y))
            << "ray " << i;
    }
    EXPECT_GT(hits, 20000);
    EXPECT_LT(asked, 200);  // ties are rare: the direct cast answers nearly always
}

}  // namespace
}  // namespace engine
