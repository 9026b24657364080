#pragma once
// The fast-forward button for long volleys: four seconds into a volley a small "»" button shows
// beside the return-balls button. Each press doubles how fast the field simulates (2x, then 4x,
// then back to 1x) by running more fixed steps a frame; scaled time, routines and tweens keep
// their pace. The speed goes back to 1x when the volley ends or the field goes away.
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "ui/Text.h"

class FastForward : public engine::Component {
public:
    // Seconds of a volley before the button shows.
    static constexpr float kShowAfter = 4.f;

    engine::GameObject* btnFastForward = nullptr;
    engine::Text* textSpeed = nullptr;
    int speed = 1;
    float volleyTime = 0;

    // Lays the button out on the HUD's bottom bar, left of the return-balls button.
    static FastForward* Create(engine::Scene& scene, engine::GameObject* bottomBar);

    void Click_FastForward();

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void SetSpeed(int value);
    void Show(bool value);
};
