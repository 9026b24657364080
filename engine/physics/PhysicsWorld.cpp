/*
 * Runs a scene's Box2D world and keeps it matched with the game's transforms. A step builds
 * missing bodies and shapes, pushes moved transforms into Box2D, simulates, writes dynamic poses
 * back, moves the swept circles and then delivers the contacts queued by the listener. The stored
 * lastPosition and lastRotation are the pose both sides last agreed on, which tells a move made by
 * the game from one made by the simulation. Ray casts sync first too, so they see new shapes and
 * moves at once.
 */
#include "physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/Collider2D.h"
#include "physics/Collision2D.h"
#include "physics/internal/ContactDelivery.h"
#include "physics/Physics2D.h"
#include "physics/Rigidbody2D.h"
#include "physics/internal/SweepWorld.h"

namespace engine {

namespace {
Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
}  // namespace

// BeginContact runs while Box2D has the world locked, so it calls no game code and just records
// the contact. Sensor pairs also enter touching, which feeds the stay hooks until EndContact or
// ForgetContacts takes them out.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(PhysicsWorld& w) : owner(w) {}
    void BeginContact(b2Contact* contact) override {
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        Pending p{Ref<Collider2D>(a), Ref<Collider2D>(b), {}, {}, trigger};
        if (!trigger) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            p.point = {wm.points[0].x, wm.points[0].y};
            p.normal = {wm.normal.x, wm.normal.y};  // points from A to B
        } else {
            // The raw pointers serve to match entries by address and are not dereferenced. The
            // final true is fresh, which holds OnTriggerStay2D back until the step after the one
            // that began the contact.
            owner.touching.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), a, b, true});
        }
        owner.pending.push_back(std::move(p));
    }
    void EndContact(b2Contact* contact) override {
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
        Collider2D* a = ColliderOf(contact->GetFixtureA());
        Collider2D* b = ColliderOf(contact->GetFixtureB());
        auto& t = owner.touching;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].rawA == a && t[i].rawB == b) {
                t[i] = std::move(t.back());
                t.pop_back();
                return;
            }
        }
    }

private:
    PhysicsWorld& owner;
};

PhysicsWorld::PhysicsWorld(Scene&) : world(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))) {
    listener = std::make_unique<Listener>(*this);
    sweep = std::make_unique<SweepWorld>(*world);
    world->SetContactListener(listener.get());
    pending.reserve(1024);
    touching.reserve(1024);
}

PhysicsWorld::~PhysicsWorld() {
    // Shapes and bodies still registered belong to objects being torn down with the scene.
    sweep.reset();
    // world.reset() below frees every fixture and body, so the registered components must lose
    // their pointers first or they would be left pointing into freed memory.
    for (Collider2D* c : colliders) {
        c->mirror = nullptr;
        c->fixture = nullptr;
        c->ownBody = nullptr;
        c->placed = false;
    }
    for (Rigidbody2D* rb : bodies) rb->body = nullptr;
    world->SetContactListener(nullptr);
    world.reset();
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (std::find(colliders.begin(), colliders.end(), c) != colliders.end()) return;
    // Numbers start at 1, and 0 means none given yet; a collider that is removed and added again
    // keeps its number.
    if (c->serial == 0) c->serial = ++nextSerial;
    colliders.push_back(c);
}
void PhysicsWorld::RemoveCollider(Collider2D* c) {
    colliders.erase(std::remove(colliders.begin(), colliders.end(), c), colliders.end());
    sweep->DropMirror(c);
    ForgetContacts(c);
}
void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (std::find(bodies.begin(), bodies.end(), rb) == bodies.end()) bodies.push_back(rb);
}
void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    bodies.erase(std::remove(bodies.begin(), bodies.end(), rb), bodies.end());
}

void PhysicsWorld::ForgetContacts(Collider2D* c) {
    touching.erase(std::remove_if(touching.begin(), touching.end(),
                                  [c](const Touching& t) { return t.rawA == c || t.rawB == c; }),
                   touching.end());
    sweep->Forget(c);
}

void PhysicsWorld::SyncBeforeStep() {
    // Bodies and shapes enabled since the last step are made now, with their final settings.
    for (size_t i = 0; i < bodies.size(); ++i)
        if (!bodies[i]->body && bodies[i]->gameObject->activeInHierarchy()) bodies[i]->EnsureBody();
    // Bodies went first because EnsureBody also builds the colliders on its object; this pass
    // makes the ones still without a fixture.
    for (size_t i = 0; i < colliders.size(); ++i)
        if (!colliders[i]->fixture && colliders[i]->gameObject->activeInHierarchy())
            colliders[i]->Build();
    // Bodies that the game moves through transforms (rows sliding, pooled copies placed at spawn).
    for (Collider2D* c : colliders) {
        if (!c->ownBody || !c->ownBody->IsEnabled()) continue;
        Transform& t = c->gameObject->transform;
        Vector3 p = t.position();
        float r = t.rotation();
        // Until placed is set, the pose is pushed even if it happens to equal the stored one.
        if (c->placed && p == c->lastPosition && r == c->lastRotation) continue;
        c->ownBody->SetTransform({p.x, p.y}, r * kDeg2Rad);
        c->lastPosition = p;
        c->lastRotation = r;
        c->placed = true;
    }
    for (Rigidbody2D* rb : bodies) {
        if (!rb->body || !rb->body->IsEnabled()) continue;
        Transform& t = rb->gameObject->transform;
        Vector3 p = t.position();
        float r = t.rotation();
        // SyncAfterStep stores the pose it writes, so a difference here means the game moved the
        // object. Without this test every enabled body would be teleported and woken at each step.
        if (p == rb->lastPosition && r == rb->lastRotation) continue;
        rb->body->SetTransform({p.x, p.y}, r * kDeg2Rad);
        rb->body->SetAwake(true);
        rb->lastPosition = p;
        rb->lastRotation = r;
    }
}

void PhysicsWorld::SyncAfterStep() {
    for (Rigidbody2D* rb : bodies) {
        if (!rb->body || !rb->body->IsEnabled() || rb->bodyType != BodyType::Dynamic) continue;
        if (!rb->body->IsAwake()) continue;
        Transform& t = rb->gameObject->transform;
        const b2Vec2& bp = rb->body->GetPosition();
        // Box2D supplies x and y alone; z stays as the game set it.
        Vector3 p = t.position();
        p.x = bp.x;
        p.y = bp.y;
        t.SetPosition(p);
        if (!rb->fixedRotation) t.SetRotation(rb->body->GetAngle() * kRad2Deg);
        // Read back from the transform and not from the body, because the next sync compares
        // against this same reading and a rounding difference would look like a move.
        rb->lastPosition = t.position();
        rb->lastRotation = t.rotation();
    }
}

void PhysicsWorld::Step(float dt) {
    SyncBeforeStep();
    stepping = true;
    world->Step(dt, 8, 3);
    stepping = false;
    SyncAfterStep();
    // The swept circles move before the first Dispatch, so contact hooks run after both kinds of
    // motion are done.
    sweep->Step(colliders, dt);
    Dispatch();
    sweep->Dispatch();
}

void PhysicsWorld::Dispatch() {
    // Stays first, for contacts that began in an earlier step; then this step's beginnings.
    for (size_t i = 0; i < touching.size(); ++i) {
        if (touching[i].fresh) continue;
        // Looked up at its turn, since a hook called for an earlier entry may have destroyed
        // either collider.
        Collider2D* a = touching[i].a.Get();
        Collider2D* b = touching[i].b.Get();
        if (!a || !b) continue;
        DeliverTrigger(a, b, &Component::OnTriggerStay2D);
    }
    for (auto& t : touching) t.fresh = false;

    std::vector<Pending> events;
    // Moves the queue into a local list, so anything queued while hooks run waits for the next
    // Dispatch and cannot disturb this loop.
    events.swap(pending);
    for (Pending& e : events) {
        Collider2D* a = e.a.Get();
        Collider2D* b = e.b.Get();
        // An earlier event's hook may have destroyed, disabled or deactivated either side, so both
        // are checked just before delivery.
        if (!a || !b || !a->Fixture() || !b->Fixture()) continue;
        if (!a->gameObject->activeInHierarchy() || !b->gameObject->activeInHierarchy()) continue;
        if (e.trigger)
            DeliverTrigger(a, b, &Component::OnTriggerEnter2D);
        else
            DeliverCollision(a, b, e.point, e.normal);
    }
    events.clear();
    if (pending.empty()) pending.swap(events);  // keep the reserved storage
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   unsigned layerMask) {
    struct Callback : b2RayCastCallback {
        unsigned mask;
        RaycastHit2D hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n,
                            float fraction) override {
            Collider2D* c = ColliderOf(f);
            // Returning -1 makes Box2D pass over this fixture and leave the ray's length as it is.
            if (!c || !c->enabled() || !c->gameObject->activeInHierarchy()) return -1.f;
            if (!((1u << c->gameObject->layer) & mask)) return -1.f;
            hit.collider = c;
            hit.point = {p.x, p.y};
            hit.normal = {n.x, n.y};
            hit.distance = fraction;
            return fraction;  // clip the ray: keep looking only for closer shapes
        }
    } cb;
    cb.mask = layerMask;
    Vector2 dir = direction.Normalized();
    // Rejected before the cast, as Box2D asserts that a ray has some length.
    if (distance <= 0 || (dir.x == 0 && dir.y == 0)) return {};
    // This may create and move Box2D objects, which is forbidden while the world is stepping, so
    // Raycast must not be called from inside world->Step.
    SyncBeforeStep();
    Vector2 end = origin + dir * distance;
    world->RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    // The callback stored a fraction of the path: 0.25 of a distance of 8 becomes 2.
    if (cb.hit.collider) cb.hit.distance *= distance;
    return cb.hit;
}

void PhysicsModule::Install(Engine& engine) {
    engine.AddModule(std::make_unique<PhysicsModule>());
}

void PhysicsModule::OnFixedStep() {
    Scene* s = Engine::Get().ActiveScene();
    if (!s) return;
    // A scene that has no PhysicsWorld is left unstepped.
    if (PhysicsWorld* w = s->FindModule<PhysicsWorld>()) w->Step(Time::fixedDeltaTime());
}

}  // namespace engine
