#pragma once
// The Box2D world of one scene. Contacts are queued during the step and delivered after it, so a
// callback may deactivate, despawn or destroy anything; stale contacts are skipped.
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "core/Scene.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;
class SweepWorld;
struct RaycastHit2D;

class PhysicsWorld : public SceneModule {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    b2World& World() { return *world; }
    // The swept circles of this scene, moved after the Box2D step.
    SweepWorld& Sweep() { return *sweep; }
    void Step(float dt);
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, unsigned layerMask);

    void AddCollider(Collider2D* c);
    void RemoveCollider(Collider2D* c);
    void AddBody(Rigidbody2D* rb);
    void RemoveBody(Rigidbody2D* rb);
    // Forgets every queued and ongoing contact of a collider whose fixture is going away.
    void ForgetContacts(Collider2D* c);

    struct Pending {
        Ref<Collider2D> a, b;
        Vector2 point, normal;
        bool trigger;
    };
    struct Touching {
        Ref<Collider2D> a, b;
        Collider2D* rawA;
        Collider2D* rawB;
        bool fresh;
    };
    class Listener;

private:
    void SyncBeforeStep();
    void SyncAfterStep();
    void Dispatch();
    std::unique_ptr<b2World> world;
    std::unique_ptr<Listener> listener;
    std::unique_ptr<SweepWorld> sweep;
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Pending> pending;
    std::vector<Touching> touching;
    bool stepping = false;
    unsigned nextSerial = 0;
};

// Steps the active scene's world at every fixed step, after FixedUpdate.
class PhysicsModule : public EngineModule {
public:
    static void Install(Engine& engine);
    void OnFixedStep() override;
};

}  // namespace engine
