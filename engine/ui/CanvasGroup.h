#pragma once
// Controls a whole branch of the UI at once: its alpha multiplies everything under it (nested
// groups multiply), `interactable` false makes the buttons, sliders, toggles and fields under it
// ignore the pointer, and `blocksRaycasts` false lets the pointer pass through the branch to
// whatever lies behind it.
#include "core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    // False when a group on this object or above it is not interactable.
    static bool AllowsInteraction(const GameObject* object);

    void Fields(FieldVisitor& v) override;

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace engine
