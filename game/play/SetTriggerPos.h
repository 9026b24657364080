#pragma once
// Moves a field sensor inward by one ball radius before the first frame, so that it stands where
// a ball's centre turns.
#include "core/Component.h"
#include "core/Template.h"

enum class TriggerType { Left = 0, Right = 1, Top = 2, Bot = 3 };

class SetTriggerPos : public engine::Component {
public:
    TriggerType triggerType = TriggerType::Left;
    // The radius of the first skin's ball, which every skin shares.
    float ballRadius = 0;

    void Start() override;
};
