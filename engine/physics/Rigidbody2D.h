#pragma once
// A physics body on a scene object; colliders on the same object become its shapes.
// Dynamic bodies write their pose back to the transform after each step; moving the transform
// of any body teleports it before the next step.
#include "core/Component.h"
#include "core/Math.h"

class b2Body;

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };
enum class ForceMode { Force, Impulse };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    bool fixedRotation = false;
    float linearDamping = 0;
    bool isBullet = false;

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float mass() const;
    void AddForce(Vector2 force, ForceMode mode = ForceMode::Force);
    // The force is given in the body's own frame (rotated with the object).
    void AddRelativeForce(Vector2 force, ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    b2Body* Body() { return EnsureBody(); }
    b2Body* EnsureBody();

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    b2Body* body = nullptr;
    Vector3 lastPosition;
    float lastRotation = 0;
};

}  // namespace engine
