#pragma once
// A numbered brick: it drops into its slot as it fades in, flashes on every hit, and its colour
// steps down through the tiers as its health runs out.
#include "play/BlockBase.h"
#include "render/ParticleSystem.h"

class Block : public BlockBase {
public:
    engine::SpriteRenderer* shadow = nullptr;
    engine::ParticleSystem* fxHit = nullptr;
    int bHealth = 0;
    float bSpriteCount = 0;
    float valueB = 0.1f;
    float valueA = 0.11f;

    void SetData(int health) override;
    void InDamage(const engine::Collision2D& collision) override;
    void Reset() override;
    void HitFx() override;
    // How far a hit squeezes the brick's picture before it springs back.
    static constexpr float kHitSqueeze = 0.95f;
    void Fields(engine::FieldVisitor& v) override;

    // The brick images by tier, weakest first (the field's own list).
    int SpriteCount() const;
    void ShowSprite(int index);
    int shownSprite = 0;
};
