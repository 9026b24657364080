#pragma once
// The aim input on the surface over the field: a press and drag turn the aim pivot towards the
// pointer, and the release fires the volley.
#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/PointerEvents.h"

class DragRotation : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    bool isInteractable = false;
    engine::GameObject* playerCenter = nullptr;

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;

    // The aim angle for a pointer at `world` seen from the pivot at `pivot`: 0 straight up,
    // positive to the left, never lower than 7 degrees above the horizontal.
    static float AimAngle(engine::Vector2 pivot, engine::Vector2 world);
    void Fields(engine::FieldVisitor& v) override { v.Field("isInteractable", isInteractable); }

private:
    void AimAt(engine::Vector2 screen);
};
