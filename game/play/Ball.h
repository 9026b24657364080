#pragma once
// One ball of a volley, a pooled copy of the equipped skin's template. It flies on physics alone
// and comes home through the floor sensor once it has touched something.
#include "CircleCollider2D.h"
#include "Component.h"
#include "Rigidbody2D.h"
#include "SpriteRenderer.h"

class Ball : public engine::Component {
public:
    engine::Rigidbody2D* rb = nullptr;
    float speed = 1;
    int damage = 1;
    bool isReset = false;
    engine::SpriteRenderer* spriteBall = nullptr;
    bool isDestoryOn = false;
    engine::CircleCollider2D* shape = nullptr;

    void SetData(int damageValue);
    void MoveBall();
    void ReturnBall();
    void Reset();

    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override { ComeHome(other); }
    void OnTriggerStay2D(engine::Collider2D* other) override { ComeHome(other); }
    void Fields(engine::FieldVisitor& v) override;

private:
    void ComeHome(engine::Collider2D* other);
    void KeepOffTheFlat();
    void FlyHome(float time);
};
