#pragma once
// Shows the return-balls button plainly locked for as long as its lockout runs: dimmed, with a
// ring round it that fills as the ten seconds pass, bright once a press would be taken.
#include "core/Component.h"
#include "ui/Image.h"

class ReturnBallLock : public engine::Component {
public:
    engine::ui::Image* face = nullptr;  // the button's face and icon, dimmed while locked
    engine::ui::Image* icon = nullptr;
    engine::ui::Image* ring = nullptr;  // filled round by the lockout's progress
    float lockout = 10.f;               // as long as the HUD's lockout

    void LateUpdate() override;
    // 0 when the lockout starts, 1 once a press would be taken.
    static float Progress(float timereturn, float lockout);
};
