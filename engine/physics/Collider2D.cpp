/*
 * Gives colliders their Box2D fixtures and takes them away again. Build attaches the fixture to
 * the object's Rigidbody2D or, without one, to a static body the collider owns, with the circle
 * and box classes supplying the geometry. Until that has happened, OnEnable only registers the
 * collider with the PhysicsWorld; afterwards it moves and wakes the collider's own body. Teardown
 * undoes the work on destruction.
 */
#include "physics/Collider2D.h"

#include <box2d/box2d.h>

#include "core/GameObject.h"
#include "physics/BoxCollider2D.h"
#include "physics/CircleCollider2D.h"
#include "physics/Physics2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() = default;

void Collider2D::OnDestroy() {
    Teardown();
}

void Collider2D::Build() {
    // An existing fixture makes a repeated call harmless.
    if (fixture || !gameObject) return;
    PhysicsWorld& w = gameObject->scene()->Module<PhysicsWorld>();
    rigidbody = gameObject->GetComponent<Rigidbody2D>();
    b2Body* body = nullptr;
    if (rigidbody) {
        body = rigidbody->EnsureBody();
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vector3 p = transform().position();
        def.position.Set(p.x, p.y);
        def.angle = transform().rotation() * kDeg2Rad;
        ownBody = w.World().CreateBody(&def);
        body = ownBody;
        // Records the pose the body was given; OnEnable does the same whenever it moves the body.
        lastPosition = p;
        lastRotation = transform().rotation();
        placed = true;
    }
    Vector3 s = transform().lossyScale();
    // Absolute values, so an object mirrored with a scale of -1 does not hand the shape a negative
    // size.
    fixture = CreateFixture(body, {std::fabs(s.x), std::fabs(s.y)});
    if (fixture) {
        // Leads from a bare fixture back to its collider.
        fixture->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
        ApplyFilter();
    }
    w.AddCollider(this);
}

void Collider2D::Teardown() {
    if (!gameObject) return;
    PhysicsWorld* w = gameObject->scene()->FindModule<PhysicsWorld>();
    if (!w) return;
    w->RemoveCollider(this);
    // Destroying a body destroys its fixtures too, so the collider's own body needs one call. A
    // rigidbody's body may carry other colliders' shapes, so there only this fixture goes, and
    // only while that body still exists.
    if (ownBody) {
        w->World().DestroyBody(ownBody);
    } else if (fixture && rigidbody && rigidbody->body) {
        rigidbody->body->DestroyFixture(fixture);
    }
    ownBody = nullptr;
    fixture = nullptr;
}

void Collider2D::ApplyFilter() {
    if (!fixture) return;
    b2Filter f;
    int layer = gameObject->layer;
    // Box2D filters have 16 bits: the collision matrix applies to layers 0 to 15, which is where
    // every layer that takes part in contacts must live.
    f.categoryBits = isEnabled ? static_cast<uint16_t>(1u << (layer & 15)) : 0;
    // Zero in both fields matches no other fixture, so a disabled collider keeps its shape but
    // makes no contacts. Enabled on layer 3, its category is 1 << 3 = 8.
    f.maskBits =
        isEnabled ? static_cast<uint16_t>(Physics2D::CollisionMask(layer & 15) & 0xFFFFu) : 0;
    fixture->SetFilterData(f);
}

void Collider2D::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    ApplyFilter();
    if (!value && gameObject)
        if (PhysicsWorld* w = gameObject->scene()->FindModule<PhysicsWorld>())
            w->ForgetContacts(this);
}

void Collider2D::OnEnable() {
    // The shape is made at the next physics step, so fields set right after AddComponent count.
    if (!fixture) {
        if (gameObject) gameObject->scene()->Module<PhysicsWorld>().AddCollider(this);
        return;
    }
    if (ownBody) {
        Vector3 p = transform().position();
        // Placed before it is switched on, so the body does not come back at the pose it had when
        // it was disabled.
        ownBody->SetTransform({p.x, p.y}, transform().rotation() * kDeg2Rad);
        lastPosition = p;
        lastRotation = transform().rotation();
        ownBody->SetEnabled(true);
    }
}

void Collider2D::OnDisable() {
    // The body and its fixture are kept, so OnEnable can bring them back without another Build.
    if (ownBody) ownBody->SetEnabled(false);
    if (gameObject)
        if (PhysicsWorld* w = gameObject->scene()->FindModule<PhysicsWorld>())
            w->ForgetContacts(this);
}

namespace {
// Box2D copies the shape into the new fixture, so callers can pass one from their own stack.
b2Fixture* AddShape(const Collider2D& c, b2Body* body, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = c.density;
    def.friction = c.friction;
    def.restitution = c.bounciness;
    def.restitutionThreshold = c.restitutionThreshold;
    def.isSensor = c.isTrigger;
    return body->CreateFixture(&def);
}
}  // namespace

b2Fixture* CircleCollider2D::CreateFixture(b2Body* body, Vector2 scale) {
    b2CircleShape shape;
    // A circle cannot stretch into an ellipse, so the larger axis decides: radius 0.5 at scale (2,
    // 3) gives 1.5.
    shape.m_radius = radius * std::max(scale.x, scale.y);
    shape.m_p.Set(offset.x, offset.y);
    return AddShape(*this, body, shape);
}

b2Fixture* BoxCollider2D::CreateFixture(b2Body* body, Vector2 scale) {
    b2PolygonShape shape;
    // SetAsBox takes half extents: a width of 2 at scale 3 passes 2 * 3 * 0.5 = 3.
    shape.SetAsBox(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, {offset.x, offset.y}, 0);
    return AddShape(*this, body, shape);
}

}  // namespace engine
