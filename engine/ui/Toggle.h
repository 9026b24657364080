#pragma once
// An on/off switch: a click flips `isOn`, and `graphic` (the checkmark) shows only while on.
#include <functional>
#include <vector>

#include "core/Component.h"
#include "ui/Graphic.h"
#include "ui/PointerEvents.h"

namespace engine {

class Toggle : public Component, public IPointerClickHandler {
public:
    // Called with the new state whenever it changes through a click or SetIsOn.
    void AddListener(std::function<void(bool)> handler);
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    bool IsInteractable() const;

    void Start() override { UpdateGraphic(); }
    void LateUpdate() override { UpdateGraphic(); }
    void OnPointerClick(const PointerEventData& data) override;
    void Fields(FieldVisitor& v) override { v.Field("isOn", isOn); }

    bool isOn = false;
    bool interactable = true;
    // Not owned; normally a child of the toggle.
    Graphic* graphic = nullptr;
    std::vector<std::function<void(bool)>> onValueChanged;

private:
    void UpdateGraphic();
};

}  // namespace engine
