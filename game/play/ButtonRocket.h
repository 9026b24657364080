#pragma once
// The rocket button: charges one step per turn, opens the target overlay when charged, and
// launches the rocket up the chosen column.
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "render/ParticleSystem.h"
#include "ui/Image.h"

class ButtonRocket : public engine::Component {
public:
    bool isRocketReady = false;
    engine::GameObject* rocketArea = nullptr;
    float reloadCount = 0;
    float reloadMaxCount = 25;
    engine::ui::Image* rocketFiilAmount = nullptr;
    std::vector<engine::GameObject*> rokectShotPos;
    engine::ParticleSystem* fxRocketOn = nullptr;
    engine::ui::Image* imageRocket = nullptr;
    engine::GameObject* buttonClose = nullptr;
    // What the overlay hides and the launch and the close button bring back.
    engine::GameObject* shooter = nullptr;

    float ReloadCount() const { return reloadCount; }
    float ReloadMaxCount() const { return reloadMaxCount; }
    void CheckRocketCoolTime();
    void SetFillAmount();
    void Reload();
    void Click_Rocket();
    void Cancel();
    void Click_Rocket_Area(int num);
    void Fields(engine::FieldVisitor& v) override;
};
