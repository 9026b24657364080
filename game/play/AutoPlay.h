#pragma once
// Lets the field play itself: whenever aiming is possible, it aims at a random angle in the allowed
// range and fires, turn after turn, until the game is over.
#include "Component.h"

class AutoPlay : public engine::Component {
public:
    float thinkTime = 0.25f;  // a short pause between the field getting ready and the shot
    int shots = 0;

    void Update() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("shots", shots); }

private:
    float readyFor = 0;
    float volleyFor = 0;
};
