#pragma once
// The rocket: flies straight up its column for 3 s and removes every brick it passes.
#include "core/Component.h"
#include "physics/Rigidbody2D.h"

class Roket : public engine::Component {
public:
    engine::Rigidbody2D* rb = nullptr;
    bool isDestory = false;

    void SetRoket();
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void Fields(engine::FieldVisitor& v) override { v.Field("isDestory", isDestory); }

private:
    engine::Routine TimerCo();
};
