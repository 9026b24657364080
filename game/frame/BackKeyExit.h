#pragma once
// On a screen with no popup up, the back key offers to quit (the exit popup).
#include "Component.h"

class BackKeyExit : public engine::Component {
public:
    void Update() override;
};
