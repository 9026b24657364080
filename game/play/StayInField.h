#pragma once
// Keeps a label by the shooter ("x12", "+3") whole inside the field's walls: it follows the
// shooter, which may stand right against a wall, so near one it slides inward just enough.
#include "core/Component.h"
#include "render/TextMesh.h"

class StayInField : public engine::Component {
public:
    engine::TextMesh* label = nullptr;
    float halfWidth = 3.6f;  // the field's half width in world units

    // After the turn's moves and tweens, before drawing.
    void LateUpdate() override;
    // How far from the centre line the label's centre may stand.
    static float Limit(float halfWidth, const std::string& text, float characterSize);
};
