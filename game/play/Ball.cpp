/*
 * Carries a ball from launch back to the pool. SetData fires it along the shooter's up direction,
 * the first collision arms it, and the floor sensor then passes it to ComeHome: the first ball
 * home resets on the spot, later ones fly to the player's next position first. Both ways end in
 * Reset, which takes the ball off the player's active list and despawns it.
 */
#include "play/Ball.h"

#include <algorithm>

#include "core/GameObject.h"
#include "play/CtrGame.h"
#include "play/Player.h"
#include "pool/PoolManager.h"
#include "tween/Tweens.h"

using namespace engine;

void Ball::SetData(int damageValue) {
    damage = damageValue;
    isReset = false;
    isDestoryOn = false;
    Player* player = Player::instance();
    Vector2 dir =
        player && player->shotRot ? player->shotRot->transform.up().Normalized() : Vector2{0, 1};
    if (rb) {
        rb->SetVelocity({0, 0});
        rb->AddRelativeForce(dir * speed, ForceMode::Impulse);
    }
    if (rb) rb->SetEnabled(true);
}

void Ball::OnCollisionEnter2D(const Collision2D&) {
    if (CtrGame* game = CtrGame::instance()) game->ShotSound();
    isDestoryOn = true;
}

void Ball::ComeHome(Collider2D* other) {
    // Enter and stay both land here, so a ball that has hit nothing yet, or is already reset, must
    // be turned away.
    if (!other || !other->gameObject->CompareTag("InTrigger") || !isDestoryOn || isReset) return;
    Player* player = Player::instance();
    if (!player) return;
    if (!player->isFirst) {
        // The first ball home decides where the next volley leaves from.
        player->isFirst = true;
        player->SetNextPositionX(transform().position().x);
        Reset();
    } else {
        MoveBall();
    }
}

void Ball::FlyHome(float time) {
    if (rb) {
        // With the body off, physics cannot pull against the tween, and MoveBall can tell that the
        // flight has begun.
        rb->SetEnabled(false);
        rb->SetVelocity({0, 0});
    }
    Tweens::Kill(gameObject);
    Player* player = Player::instance();
    Vector3 home = player ? player->nextPosition : transform().position();
    Tweens::Move(gameObject, home, time).SetEase(Ease::OutCubic).OnComplete([this] { Reset(); });
}

void Ball::MoveBall() {
    // Already on its way home: the sensor keeps reporting the stay.
    if (rb && !rb->enabled()) return;
    FlyHome(0.15f);
}

void Ball::ReturnBall() {
    FlyHome(0.25f);
}

void Ball::Reset() {
    // A second call would despawn the same object twice.
    if (isReset) return;
    isReset = true;
    isDestoryOn = false;
    Tweens::Kill(gameObject);
    if (Player* player = Player::instance()) {
        auto& a = player->activeBall;
        a.erase(std::remove(a.begin(), a.end(), this), a.end());
    }
    PoolManager::Despawn(gameObject, 0);
}

void Ball::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("damage", damage);
    v.Field("isReset", isReset);
    v.Field("isDestoryOn", isDestoryOn);
}
