#pragma once
// The extra-ball pickup: a ring that balls pass through; collected, it flies to the shooter and
// adds one ball to the next volley.
#include "physics/CircleCollider2D.h"
#include "play/BlockBase.h"
#include "render/ParticleSystem.h"

class BlockBall : public BlockBase {
public:
    engine::ParticleSystem* fxLoop = nullptr;
    engine::ParticleSystem* fxGet = nullptr;
    engine::CircleCollider2D* trigger = nullptr;

    void SetData(int health) override;
    void Reset() override {}
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};
