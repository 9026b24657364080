#pragma once
// One ball of a volley, a pooled copy of the equipped skin's template. It flies on physics alone
// and comes home through the floor sensor once it has touched something. Its body is a swept
// circle, which is also its shape: every bounce leaves at the launch speed and never flatter than
// the field allows.
#include "core/Component.h"
#include "physics/SweptCircle2D.h"
#include "render/SpriteRenderer.h"

class Ball : public engine::Component {
public:
    engine::SweptCircle2D* rb = nullptr;
    float speed = 1;
    int damage = 1;
    bool isReset = false;
    engine::SpriteRenderer* spriteBall = nullptr;
    bool isDestoryOn = false;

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
    void FlyHome(float time);
};
