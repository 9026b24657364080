#pragma once
// Keeps an object turning, one full turn every `time` seconds, from upright each time it is
// shown: clockwise with isRight, else counter-clockwise.
#include "core/Component.h"

class RotateObject : public engine::Component {
public:
    void OnEnable() override;
    void Fields(engine::FieldVisitor& v) override;

    float time = 2;
    bool isRight = false;
};
