#pragma once
// A horizontal value picker. Pressing or dragging anywhere over the slider's rect sets the value
// from the pointer's x (left edge = minValue, right edge = maxValue, clamped beyond them); the
// drag keeps going when the pointer leaves the rect. The fill stretches and the handle moves to
// follow the value, also when `value` is written directly.
#include <functional>
#include <vector>

#include "core/Component.h"
#include "ui/PointerEvents.h"
#include "ui/RectTransform.h"

namespace engine {

class Slider : public Component,
               public IPointerDownHandler,
               public IDragHandler,
               public IPointerUpHandler {
public:
    // Called with the new value whenever it changes through the pointer or SetValue.
    void AddListener(std::function<void(float)> handler);
    // Called when the pointer is released after pressing this slider (save the volume then).
    void AddPointerUpListener(std::function<void()> handler);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1.
    float normalizedValue() const;
    bool IsInteractable() const;

    void Start() override { UpdateVisuals(); }
    void LateUpdate() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void Fields(FieldVisitor& v) override { v.Field("value", value); }

    float value = 0, minValue = 0, maxValue = 1;
    bool interactable = true;
    // Not owned; they should be the slider's own children. The fill's right anchor and both of
    // the handle's x anchors are set from the value.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    std::vector<std::function<void(float)>> onValueChanged;
    std::vector<std::function<void()>> onPointerUp;

private:
    void Set(float v, bool notify);
    void SetFromPointer(Vector2 screen);
    void UpdateVisuals();
    bool held = false;
};

}  // namespace engine
