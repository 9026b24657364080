/*
 * A shake offsets the camera around a rest position that is taken once, in Start.
 */
#pragma once
// Shakes the play camera on request (combo hits, all-clears).
#include "core/Component.h"
#include "core/Math.h"
#include "core/Transform.h"

class TiltCamera : public engine::Component {
public:
    bool isShaking = false;
    float shakePower = 0.02f;
    float time = 0.2f;
    // LateUpdate writes this back each frame, so setting the camera's localPosition elsewhere has
    // no lasting effect.
    engine::Vector3 initialPosition;

    void Shaking(float power);
    void Start() override { initialPosition = transform().localPosition; }
    void LateUpdate() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("isShaking", isShaking);
        v.Field("shakePower", shakePower);
        v.Field("time", time);
    }

private:
    engine::Routine ShakeCo();
};
