#include "physics/internal/SweepWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/SweptCircle2D.h"
#include "physics/internal/ContactDelivery.h"

namespace engine {

namespace {
// How far a circle stops short of a surface it hits or is pushed out to, so that the next cast
// starts outside every grown shape.
constexpr float kSkin = 1e-4f;
// How many circles ahead of the one moving to fetch from memory.
constexpr size_t kAhead = 4;

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}

// Shapes a circle bounces off: solid, and not moved by the simulation (dynamic bodies are not
// mirrored; the circles pass through them).
bool IsSolid(const Collider2D& c, const b2Fixture& f) {
    return !f.IsSensor() && !c.isTrigger && f.GetBody()->GetType() != b2_dynamicBody &&
           !dynamic_cast<const SweptCircle2D*>(&c);
}

SweepWorld::Filter FilterOf(const SweptCircle2D& c) {
    int layer = c.gameObject->layer & 15;
    return {static_cast<uint16_t>(1u << layer),
            static_cast<uint16_t>(Physics2D::CollisionMask(layer) & 0xFFFFu)};
}

// Every fixture of the scene's world whose box overlaps `box`, that passes `keep`.
template <class Keep>
void Candidates(b2World& world, const b2AABB& box, std::vector<b2Fixture*>& out, Keep keep) {
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*>* out;
        Keep* keep;
        bool ReportFixture(b2Fixture* f) override {
            if ((*keep)(*f)) out->push_back(f);
            return true;
        }
    } q;
    q.out = &out;
    q.keep = &keep;
    out.clear();
    world.QueryAABB(&q, box);
}

// How deep a circle of radius r at p sinks into the solid shape of `f`, and the way out. A circle
// resting on the surface counts as sunk by a hair, so that its next cast starts clear of it.
bool Penetration(const b2Fixture& f, Vector2 p, float r, float& depth, Vector2& out) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* shape = f.GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        Vector2 centre = V2(b2Mul(xf, circle->m_p));
        Vector2 d = p - centre;
        float reach = circle->m_radius + r;
        float dist = d.Magnitude();
        if (dist >= reach + kSkin * 0.5f) return false;
        depth = reach - dist;
        out = dist > 1e-6f ? d / dist : Vector2{0, -1};
        return true;
    }
    if (shape->GetType() != b2Shape::e_polygon) return false;
    auto* poly = static_cast<const b2PolygonShape*>(shape);
    b2Vec2 q = b2MulT(xf, B2(p));
    int n = poly->m_count;
    float maxSep = -1e30f;
    int face = 0;
    for (int i = 0; i < n; ++i) {
        float s = b2Dot(poly->m_normals[i], q - poly->m_vertices[i]);
        if (s > maxSep) {
            maxSep = s;
            face = i;
        }
    }
    if (maxSep <= 0) {
        // The centre is inside: out through the nearest face.
        depth = r - maxSep;
        out = V2(b2Mul(xf.q, poly->m_normals[face]));
        return true;
    }
    if (maxSep >= r + kSkin * 0.5f) return false;
    float best = 1e30f;
    b2Vec2 closest = q;
    for (int i = 0; i < n; ++i) {
        b2Vec2 a = poly->m_vertices[i], b = poly->m_vertices[i + 1 < n ? i + 1 : 0];
        b2Vec2 e = b - a;
        float t = b2Clamp(b2Dot(q - a, e) / b2Max(b2Dot(e, e), 1e-12f), 0.f, 1.f);
        b2Vec2 c = a + t * e;
        float d = b2DistanceSquared(q, c);
        if (d < best) {
            best = d;
            closest = c;
        }
    }
    float dist = std::sqrt(best);
    if (dist >= r + kSkin * 0.5f || dist < 1e-6f) return false;
    depth = r - dist;
    out = V2(b2Mul(xf.q, (1.f / dist) * (q - closest)));
    return true;
}

// The grown copy of a solid: its shape pushed out by r, as edges and corner circles for a
// polygon, a bigger circle for a circle.
void BuildMirror(b2Body* body, const b2Fixture& source, Collider2D* owner, float r) {
    b2FixtureDef def;
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
    const b2Shape* shape = source.GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        auto* circle = static_cast<const b2CircleShape*>(shape);
        b2CircleShape grown;
        grown.m_p = circle->m_p;
        grown.m_radius = circle->m_radius + r;
        def.shape = &grown;
        body->CreateFixture(&def);
        return;
    }
    if (shape->GetType() != b2Shape::e_polygon) return;
    auto* poly = static_cast<const b2PolygonShape*>(shape);
    int n = poly->m_count;
    for (int i = 0; i < n; ++i) {
        b2Vec2 a = poly->m_vertices[i], b = poly->m_vertices[i + 1 < n ? i + 1 : 0];
        b2EdgeShape edge;
        edge.SetTwoSided(a + r * poly->m_normals[i], b + r * poly->m_normals[i]);
        def.shape = &edge;
        body->CreateFixture(&def);
        b2CircleShape corner;
        corner.m_p = a;
        corner.m_radius = r;
        def.shape = &corner;
        body->CreateFixture(&def);
    }
}
}  // namespace

bool SweepWorld::Filter::Touches(const b2Fixture& f) const {
    const b2Filter& o = f.GetFilterData();
    return (o.categoryBits & mask) && (o.maskBits & category);
}

SweepWorld::SweepWorld(b2World& w) : world(w), query(std::make_unique<b2World>(b2Vec2(0, 0))) {
    circles.reserve(1024);
    events.reserve(1024);
    scratch.reserve(64);
    scratchFixtures.reserve(64);
}

SweepWorld::~SweepWorld() {
    for (Circle& c : circles) Release(c);
}

void SweepWorld::Release(Circle& c) {
    c.owner->linearVelocity = c.velocity;
    c.owner->speed = c.speed;
    c.owner->world = nullptr;
    c.owner->slot = -1;
}

void SweepWorld::Add(SweptCircle2D* c) {
    if (c->world) return;
    c->world = this;
    c->slot = static_cast<int>(circles.size());
    // The radius is read at its first step, once its settings are made.
    circles.push_back({c, c->gameObject, c->linearVelocity, c->speed, -1, {}, false, nextOrder++});
}

void SweepWorld::Remove(SweptCircle2D* c) {
    if (c->world != this) return;
    const size_t i = static_cast<size_t>(c->slot);
    Release(circles[i]);
    c->touching.clear();
    // The last circle takes its slot: the array is no longer in the order the circles were
    // enabled, which events keep by each circle's number.
    if (i + 1 != circles.size()) {
        circles[i] = circles.back();
        circles[i].owner->slot = static_cast<int>(i);
        inOrder = false;
    }
    circles.pop_back();
    if (circles.empty()) inOrder = true;
}

Vector2 SweepWorld::VelocityOf(const SweptCircle2D& c) const {
    return circles[static_cast<size_t>(c.slot)].velocity;
}

void SweepWorld::SetVelocityOf(const SweptCircle2D& c, Vector2 v, float speed) {
    Circle& s = circles[static_cast<size_t>(c.slot)];
    s.velocity = v;
    s.speed = speed;
}

void SweepWorld::Forget(Collider2D* c) {
    if (auto* circle = dynamic_cast<SweptCircle2D*>(c)) {
        circle->touching.clear();
        return;
    }
    for (Circle& s : circles) {
        auto& t = s.owner->touching;
        if (t.empty()) continue;
        t.erase(std::remove_if(t.begin(), t.end(),
                               [c](const Ref<Collider2D>& r) { return r.Get() == c || !r; }),
                t.end());
    }
}

void SweepWorld::DropMirror(Collider2D* c) {
    if (c->mirror && query) {
        query->DestroyBody(c->mirror);
        grownStale = true;
    }
    c->mirror = nullptr;
}

int SweepWorld::MirroredSolids() const {
    int n = 0;
    for (b2Body* b = query->GetBodyList(); b; b = b->GetNext())
        if (b->IsEnabled()) ++n;
    return n;
}

void SweepWorld::SyncMirrors(const std::vector<Collider2D*>& colliders, float r) {
    if (r != grownBy) {
        for (Collider2D* c : colliders) DropMirror(c);
        grownBy = r;
    }
    bool moved = false;
    for (Collider2D* c : colliders) {
        b2Fixture* f = c->fixture;
        if (!f || !IsSolid(*c, *f)) {
            DropMirror(c);
            continue;
        }
        b2Body* source = f->GetBody();
        bool on = source->IsEnabled() && c->enabled() && c->gameObject->activeInHierarchy();
        if (!c->mirror) {
            if (!on) continue;
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = source->GetPosition();
            def.angle = source->GetAngle();
            c->mirror = query->CreateBody(&def);
            BuildMirror(c->mirror, *f, c, r);
            moved = true;
        }
        if (c->mirror->IsEnabled() != on) {
            c->mirror->SetEnabled(on);
            moved = true;
        }
        if (!on) continue;
        const b2Transform& a = source->GetTransform();
        const b2Transform& b = c->mirror->GetTransform();
        if (a.p.x != b.p.x || a.p.y != b.p.y || a.q.s != b.q.s || a.q.c != b.q.c) {
            c->mirror->SetTransform(a.p, source->GetAngle());
            moved = true;
        }
    }
    // The query world never simulates; a step of zero only settles its broad phase after moves,
    // which would otherwise keep a growing list of moved shapes.
    if (moved) {
        query->Step(0, 0, 0);
        open.Build(*query);
    }
    if (moved || grownStale) grown.Build(*query);
    grownStale = false;
    solidsMoved = moved;
}

void SweepWorld::Step(const std::vector<Collider2D*>& colliders, float dt) {
    if (circles.empty()) return;
    // The first circle enabled of those still here sets the radius the solids are grown by.
    size_t first = 0;
    if (!inOrder)
        for (size_t i = 1; i < circles.size(); ++i)
            if (circles[i].order < circles[first].order) first = i;
    if (circles[first].radius < 0) circles[first].radius = circles[first].owner->WorldRadius();
    const float grow = circles[first].radius;
    for (Circle& c : circles) {
        if (c.radius >= 0) continue;
        c.radius = c.owner->WorldRadius();
        if (!warnedRadius && std::fabs(c.radius - grow) > 1e-6f) {
            Log::Warning("Swept circles of different sizes share one query world, grown by " +
                         std::to_string(grow));
            warnedRadius = true;
        }
    }
    SyncMirrors(colliders, grow);
    // The scene's shapes are where they will stay until the step is over (callbacks come
    // after it): the grid of where they are is made afresh for the first circle of each kind.
    nearBuiltFor = {};
    for (size_t i = 0; i < circles.size(); ++i) {
        // The components and objects lie wherever they were made: ask for a few circles ahead
        // while this one moves.
        if (i + kAhead < circles.size()) {
            __builtin_prefetch(circles[i + kAhead].owner);
            __builtin_prefetch(&circles[i + kAhead].object->transform);
        }
        Circle& c = circles[i];
        if (!c.owner->enabled() || !c.object->activeInHierarchy()) continue;
        const size_t before = events.size();
        Move(c, dt);
        if (events.size() > before) runs.push_back({c.order, before, events.size()});
    }
}

void SweepWorld::PushOut(Vector2& p, float r) {
    // A solid that moved onto the circle (a brick dropping in, a row sliding down) pushes it out
    // the shortest way, deepest first; a few rounds settle a circle caught between two.
    for (int round = 0; round < 3; ++round) {
        b2AABB box;
        box.lowerBound = {p.x - r - kSkin, p.y - r - kSkin};
        box.upperBound = {p.x + r + kSkin, p.y + r + kSkin};
        Candidates(world, box, scratchFixtures, [&](const b2Fixture& f) {
            Collider2D* o = ColliderOf(&f);
            return o && IsSolid(*o, f) && filter.Touches(f) && o->enabled();
        });
        float deepest = -1;
        Vector2 way;
        for (b2Fixture* f : scratchFixtures) {
            float depth;
            Vector2 out;
            if (Penetration(*f, p, r, depth, out) && depth > deepest) {
                deepest = depth;
                way = out;
            }
        }
        if (deepest < -kSkin) return;
        p = p + way * (deepest + kSkin);
    }
}

const b2Fixture* SweepWorld::SeamFace(const b2Fixture& hit, Vector2 centre, Vector2& normal) const {
    // A corner of a polygon struck where a neighbour's face carries on in line with one of the
    // corner's faces, closer than a circle could pass between them: the two faces make one flat
    // face, and the circle bounces off it as off a wall. The circle struck the joint of the two,
    // so both take the hit: first the one the cast struck (the nearer), then the neighbour.
    const Collider2D* owner = ColliderOf(&hit);
    const b2Fixture* source = owner ? owner->fixture : nullptr;
    if (!source || source->GetShape()->GetType() != b2Shape::e_polygon) return nullptr;
    if (hit.GetShape()->GetType() != b2Shape::e_circle) return nullptr;
    auto* poly = static_cast<const b2PolygonShape*>(source->GetShape());
    b2Vec2 cornerLocal = static_cast<const b2CircleShape*>(hit.GetShape())->m_p;
    int n = poly->m_count, k = -1;
    for (int i = 0; i < n; ++i)
        if (b2DistanceSquared(poly->m_vertices[i], cornerLocal) < 1e-12f) k = i;
    if (k < 0) return nullptr;
    const b2Transform& xf = source->GetBody()->GetTransform();
    Vector2 corner = V2(b2Mul(xf, cornerLocal));
    float r = grownBy;
    // The two faces that meet at the corner: the one ending there and the one starting there,
    // each with the way along it past the corner.
    int prev = (k + n - 1) % n, next = (k + 1) % n;
    struct Face {
        Vector2 normal, beyond;
    } faces[2] = {
        {V2(b2Mul(xf.q, poly->m_normals[prev])),
         V2(b2Mul(xf.q, poly->m_vertices[k] - poly->m_vertices[prev])).Normalized()},
        {V2(b2Mul(xf.q, poly->m_normals[k])),
         V2(b2Mul(xf.q, poly->m_vertices[k] - poly->m_vertices[next])).Normalized()},
    };
    Vector2 toCentre = (centre - corner).Normalized();
    if (Vector2::Dot(faces[1].normal, toCentre) > Vector2::Dot(faces[0].normal, toCentre))
        std::swap(faces[0], faces[1]);
    const float level = r * 0.25f;  // how far out of line two faces may be and still be one
    for (const Face& face : faces) {
        if (Vector2::Dot(face.normal, toCentre) <= 0) continue;
        Vector2 probe = corner + face.beyond * (2 * r);
        b2Vec2 in = B2(probe - face.normal * level), out = B2(probe + face.normal * level);
        b2AABB box;
        box.lowerBound = b2Min(in, out);
        box.upperBound = b2Max(in, out);
        struct Query : b2QueryCallback {
            const SweepWorld* self;
            const Collider2D* owner;
            b2Vec2 in, out;
            const b2Fixture* found = nullptr;
            bool ReportFixture(b2Fixture* f) override {
                Collider2D* o = ColliderOf(f);
                if (!o || o == owner || !IsSolid(*o, *f) || !self->filter.Touches(*f)) return true;
                if (!f->TestPoint(in) || f->TestPoint(out)) return true;
                found = f;
                return false;
            }
        } q;
        q.self = this;
        q.owner = owner;
        q.in = in;
        q.out = out;
        world.QueryAABB(&q, box);
        if (q.found) {
            normal = face.normal;
            return q.found;
        }
    }
    return nullptr;
}

void SweepWorld::Move(Circle& s, float dt) {
    SweptCircle2D& c = *s.owner;
    Transform& t = s.object->transform;
    Vector3 position = t.position();
    Vector2 p = position.xy();
    float r = s.radius;
    filter = FilterOf(c);
    Vector2 drift = p - s.settledAt;  // moved by its transform since (a teleport, a spawn)
    if (!s.settled || solidsMoved || Vector2::Dot(drift, drift) > 1e-12f) PushOut(p, r);

    struct Cast : b2RayCastCallback {
        const SweepWorld* self;
        Vector2 dir;
        const b2Fixture* fixture = nullptr;
        Vector2 normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2& n, float at) override {
            Collider2D* o = ColliderOf(f);
            if (!o || !o->fixture || !self->filter.Touches(*o->fixture)) return -1.f;
            Vector2 outward = V2(n);
            if (f->GetShape()->GetType() == b2Shape::e_edge) {
                // Edges answer from either side; only the outer one is a surface.
                auto* e = static_cast<const b2EdgeShape*>(f->GetShape());
                b2Vec2 along = e->m_vertex2 - e->m_vertex1;
                b2Vec2 local{along.y, -along.x};
                local.Normalize();
                outward = V2(b2Mul(f->GetBody()->GetTransform().q, local));
            }
            if (Vector2::Dot(outward, dir) >= 0) return -1.f;
            fixture = f;
            normal = outward;
            fraction = at;
            return at;
        }
    };

    Vector2 v = s.velocity;
    float left = 1;  // the part of the step still to travel
    const float speed = s.speed;
    const float minVy = speed * std::sin(std::max(c.minBounceAngle, 0.f) * kDeg2Rad);
    for (int hits = 0;; ++hits) {
        Vector2 d = v * (dt * left);
        float length = d.Magnitude();
        if (length < 1e-6f) break;  // nothing to cast: Box2D asserts on an empty ray
        Cast cast;
        cast.self = this;
        cast.dir = d / length;
        Vector2 end = p + d;
        if (open.MayHit(p, end)) {
            // Straight against the shapes around; Box2D's own cast only settles a tie.
            GrownShapes::Hit direct;
            if (grown.Cast(p, end, cast.dir, filter.category, filter.mask, direct)) {
                cast.fixture = direct.fixture;
                cast.normal = direct.normal;
                cast.fraction = direct.fraction;
            } else {
                query->RayCast(&cast, B2(p), B2(end));
            }
        }
        if (!cast.fixture) {
            p = end;
            break;
        }
        float f = cast.fraction;
        Vector2 contact = p + d * f;
        // Stop a hair short along the path: everything before the hit is outside every shape.
        p = p + d * std::max(0.f, f - kSkin / length);
        if (hits >= c.maxHitsPerStep) break;
        Vector2 n = cast.normal;
        const b2Fixture* neighbour = SeamFace(*cast.fixture, contact, n);
        Vector2 bounced = Vector2::Reflect(v, n);
        Vector2 dir = bounced.Normalized();
        Vector2 kept = dir * speed;
        if (std::fabs(kept.y) < minVy) {
            float vy = kept.y > 0 ? minVy : -minVy;
            float vx =
                std::sqrt(std::max(speed * speed - vy * vy, 0.f)) * (kept.x < 0 ? -1.f : 1.f);
            kept = {vx, vy};
        }
        // A tilt that would turn the circle back into the face it left is not taken.
        v = Vector2::Dot(kept, n) > 0 ? kept : dir * speed;
        events.push_back({Ref<Collider2D>(&c), Ref<Collider2D>(ColliderOf(cast.fixture)),
                          contact - n * r, -n, Event::Hit});
        if (neighbour)
            events.push_back({Ref<Collider2D>(&c), Ref<Collider2D>(ColliderOf(neighbour)),
                              contact - n * r, -n, Event::Hit});
        left *= 1 - f;
    }
    s.velocity = v;
    t.SetPosition({p.x, p.y, position.z});
    Overlaps(s, p, r);
}

void SweepWorld::Overlaps(Circle& s, Vector2 p, float r) {
    SweptCircle2D& c = *s.owner;
    b2AABB box;
    box.lowerBound = {p.x - r - kSkin, p.y - r - kSkin};
    box.upperBound = {p.x + r + kSkin, p.y + r + kSkin};
    // Where no shape this circle could touch comes near, the query would find nothing: the
    // circle is clear, and touches no trigger.
    if (nearBuiltFor.category != filter.category || nearBuiltFor.mask != filter.mask) {
        const Filter f = filter;
        near.Build(world, [f](const b2Fixture& fixture) {
            Collider2D* o = ColliderOf(&fixture);
            return o && f.Touches(fixture) && o->enabled();
        });
        nearBuiltFor = filter;
    }
    if (!near.MayHit(V2(box.lowerBound), V2(box.upperBound))) {
        s.settled = true;
        s.settledAt = p;
        c.touching.clear();
        return;
    }
    b2CircleShape self;
    self.m_radius = r;
    b2Transform at;
    at.Set(B2(p), 0);
    s.settled = true;
    s.settledAt = p;
    Candidates(world, box, scratchFixtures, [&](const b2Fixture& f) {
        Collider2D* o = ColliderOf(&f);
        if (!o || !filter.Touches(f) || !o->enabled()) return false;
        if (!f.IsSensor()) {
            float depth;
            Vector2 out;
            if (IsSolid(*o, f) && Penetration(f, p, r, depth, out)) s.settled = false;
            return false;
        }
        return b2TestOverlap(&self, 0, f.GetShape(), 0, at, f.GetBody()->GetTransform());
    });
    scratch.clear();
    for (b2Fixture* f : scratchFixtures) scratch.push_back(ColliderOf(f));
    std::sort(scratch.begin(), scratch.end(),
              [](const Collider2D* a, const Collider2D* b) { return a->serial < b->serial; });
    if (scratch.empty() && c.touching.empty()) return;
    for (Collider2D* o : scratch) {
        bool before = std::any_of(c.touching.begin(), c.touching.end(),
                                  [o](const Ref<Collider2D>& t) { return t.Get() == o; });
        events.push_back(
            {Ref<Collider2D>(&c), Ref<Collider2D>(o), p, {}, before ? Event::Stay : Event::Enter});
    }
    c.touching.resize(scratch.size());
    for (size_t i = 0; i < scratch.size(); ++i)
        if (c.touching[i].Get() != scratch[i]) c.touching[i] = scratch[i];
}

void SweepWorld::Dispatch() {
    // Circles in the order they were enabled, each circle's hits in the order they happened, then
    // its triggers. A callback may deactivate, despawn or destroy anything: later events of a
    // shape that is gone or switched off are skipped.
    if (!inOrder)
        std::sort(runs.begin(), runs.end(),
                  [](const Run& a, const Run& b) { return a.order < b.order; });
    for (const Run& run : runs)
        for (size_t i = run.begin; i < run.end; ++i) {
            Event& e = events[i];
            Collider2D* a = e.circle.Get();
            Collider2D* b = e.other.Get();
            if (!a || !b || !a->enabled() || !b->enabled()) continue;
            if (!a->gameObject->activeInHierarchy() || !b->gameObject->activeInHierarchy())
                continue;
            if (e.kind == Event::Hit)
                DeliverCollision(a, b, e.point, e.normal);
            else
                DeliverTrigger(a, b,
                               e.kind == Event::Enter ? &Component::OnTriggerEnter2D
                                                      : &Component::OnTriggerStay2D);
        }
    events.clear();
    runs.clear();
}

}  // namespace engine
