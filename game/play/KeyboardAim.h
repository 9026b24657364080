#pragma once
// Keyboard and mouse-wheel play beside the pointer, for a desktop: the left and right arrows turn
// the aim (finer with Shift held), the wheel turns it by steps, Space or Enter fires, R calls the
// balls home once the return-balls button would allow it, and P pauses and resumes. It turns the
// same pivot the pointer does, so the guide line shows its aim; a touch works as before.
#include "core/Component.h"
#include "core/GameObject.h"

class KeyboardAim : public engine::Component {
public:
    engine::GameObject* playerCenter = nullptr;
    float turnSpeed = 60;  // degrees per second with an arrow held
    float fineSpeed = 10;  // with Shift held as well
    float wheelStep = 2;   // degrees per notch of the wheel

    void Update() override;
};
