#pragma once
// The badge spawned at every broken brick: shows the combo image, plays a destroy sound that rises
// with the combo, shakes the camera and scores 10 x combo into the turn.
#include "core/Component.h"
#include "render/SpriteRenderer.h"

class ComboEffect : public engine::Component {
public:
    engine::SpriteRenderer* imageCombo = nullptr;
    engine::SpriteRenderer* imageCombo_overay = nullptr;

    void SetCombo();
};
