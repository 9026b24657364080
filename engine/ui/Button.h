#pragma once
// A clickable element. A click fires when the pointer goes down and comes up over the same
// button while it is interactable and every CanvasGroup above it is too; hiding the button
// mid-press cancels the click. While held, OnPress
// tints the target graphic darker and OnRelease restores it; a derived button may replace both
// with its own look (a scale bump, a sound).
#include <functional>
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Graphic.h"
#include "ui/PointerEvents.h"

namespace engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    // Handlers run in the order added; a handler may add more, which wait for the next click.
    void AddListener(std::function<void()> handler);
    void RemoveAllListeners() { onClick.clear(); }
    // Runs the click handlers as a player's click would: not while the button is not
    // interactable or its object is inactive.
    void Click();
    // Own flag, the groups above it, and an active object.
    bool IsInteractable() const;

    virtual void OnPress();
    virtual void OnRelease();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;
    void Fields(FieldVisitor& v) override { v.Field("interactable", interactable); }

    bool interactable = true;
    // Tinted while pressed; null means the Graphic on the button's own object. Not owned: it
    // must be the button's own graphic or a child's.
    Graphic* targetGraphic = nullptr;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    std::vector<std::function<void()>> onClick;

private:
    bool held = false;   // showing the pressed look
    bool armed = false;  // a release over us may click
    Ref<Graphic> tinted;
};

}  // namespace engine
