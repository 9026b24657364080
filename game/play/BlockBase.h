#pragma once
// One cell of a row: the common health, hit and removal logic of bricks and pickups.
#include "core/Component.h"
#include "core/Ref.h"
#include "physics/Collision2D.h"
#include "render/SpriteRenderer.h"
#include "render/TextMesh.h"

class BlockGroup;

class BlockBase : public engine::Component {
public:
    engine::Ref<BlockGroup> blockGroup;
    engine::SpriteRenderer* mySprite = nullptr;
    engine::TextMesh* textHealht = nullptr;
    bool isBall = false;
    int blockHealth = 0;
    bool isDestory = false;

    virtual void SetData(int health);
    virtual void InDamage(const engine::Collision2D& collision);
    virtual void Destory();
    virtual void Reset() {}
    virtual void HitFx() {}

    // Whenever a cell becomes active it starts from its reset look.
    void OnEnable() override { Reset(); }
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void Fields(engine::FieldVisitor& v) override;
};
