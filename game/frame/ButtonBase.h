#pragma once
// A button that gives under the finger: pressed it shrinks a little, released it springs back.
// The bounce runs on real time, so buttons of a paused game still answer. Clicks work as for
// any button.
#include "core/Ref.h"
#include "ui/Button.h"

class ButtonBase : public engine::Button {
public:
    // Picks the part that is scaled: the first child with isOtherTarget, else the button itself.
    void Awake() override;
    // Replace the engine button's tint with the scale bump.
    void OnPress() override;
    void OnRelease() override;
    void Fields(engine::FieldVisitor& v) override;

    bool isOtherTarget = false;
    engine::Ref<engine::GameObject> target;
};
