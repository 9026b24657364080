/*
 * Ties a scene object to a Box2D body that is made late: OnEnable just registers the component,
 * and EnsureBody creates the body at the next sync or at the first velocity or force given to it.
 * The settings are read at that moment, and nothing here passes later changes on to the body.
 * Reading velocity or mass does not create it and gives zero until it exists. Disabling keeps the
 * body for reuse.
 */
#include "physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsWorld.h"

namespace engine {

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnDestroy() {
    Scene* s = gameObject ? gameObject->scene() : nullptr;
    PhysicsWorld* w = s ? s->FindModule<PhysicsWorld>() : nullptr;
    if (!w) return;
    w->RemoveBody(this);
    // The shapes on this body go with it.
    for (auto& c : gameObject->Components()) {
        auto* col = dynamic_cast<Collider2D*>(c.get());
        if (!col || col->rigidbody != this) continue;
        w->ForgetContacts(col);
        // DestroyBody frees the fixtures along with the body, so no collider may still point at
        // one afterwards.
        col->fixture = nullptr;
        col->rigidbody = nullptr;
    }
    if (body) w->World().DestroyBody(body);
    body = nullptr;
}

b2Body* Rigidbody2D::EnsureBody() {
    if (body) return body;
    if (!gameObject) return nullptr;
    PhysicsWorld& w = gameObject->scene()->Module<PhysicsWorld>();
    b2BodyDef def;
    def.type = bodyType == BodyType::Dynamic     ? b2_dynamicBody
               : bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_staticBody;
    Vector3 p = transform().position();
    def.position.Set(p.x, p.y);
    def.angle = transform().rotation() * kDeg2Rad;
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.linearDamping = linearDamping;
    def.bullet = isBullet;
    def.enabled = gameObject->activeInHierarchy();
    // Stored before the colliders are built, so that a call to EnsureBody during that loop returns
    // at once.
    body = w.World().CreateBody(&def);
    // The body starts at this pose; recording it keeps the next sync from taking it for a move.
    lastPosition = p;
    lastRotation = transform().rotation();
    w.AddBody(this);
    // The shapes give the body its mass, so they come with it: an impulse right after the body is
    // made must meet the real mass.
    for (auto& c : gameObject->Components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->IsAlive() && !col->fixture)
            col->Build();
    return body;
}

void Rigidbody2D::OnEnable() {
    // The body is made at the next physics step (or first use), so settings made right after
    // AddComponent count.
    if (!body) {
        if (gameObject) gameObject->scene()->Module<PhysicsWorld>().AddBody(this);
        return;
    }
    // Syncs skip a disabled body, so the object may have moved meanwhile. The body is placed
    // before it is enabled and does not reappear at its old position.
    Vector3 p = transform().position();
    body->SetTransform({p.x, p.y}, transform().rotation() * kDeg2Rad);
    lastPosition = p;
    lastRotation = transform().rotation();
    body->SetEnabled(true);
}

void Rigidbody2D::OnDisable() {
    if (body) {
        // Cleared so that the body does not resume its old motion when enabled again.
        body->SetLinearVelocity({0, 0});
        body->SetEnabled(false);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!body) return {};
    b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    if (b2Body* b = EnsureBody()) b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::mass() const {
    return body ? body->GetMass() : 0.f;
}

void Rigidbody2D::AddForce(Vector2 f, ForceMode mode) {
    b2Body* b = EnsureBody();
    if (!b) return;
    if (mode == ForceMode::Impulse)
        b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else
        b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddRelativeForce(Vector2 f, ForceMode mode) {
    AddForce(Rotate(f, transform().rotation()), mode);
}

}  // namespace engine
