#pragma once
// The rocket's target overlay: a pulsing backdrop and arrows that blink in a running sequence.
#include <vector>

#include "core/Component.h"
#include "ui/Image.h"

class RocketArea : public engine::Component {
public:
    std::vector<engine::ui::Image*> arrow;
    engine::ui::Image* backImage = nullptr;

    void OnEnable() override;

private:
    engine::Routine ArrowCo();
};
