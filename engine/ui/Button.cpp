#include "Button.h"

#include "CanvasGroup.h"
#include "GameObject.h"

namespace engine {

void Button::AddListener(std::function<void()> handler) {
    if (handler) onClick.push_back(std::move(handler));
}

bool Button::IsInteractable() const {
    return interactable && IsAlive() && isActiveAndEnabled() &&
           CanvasGroup::AllowsInteraction(gameObject);
}

void Button::Click() {
    if (!IsInteractable()) return;
    // By index over a snapshot of the count: a handler may add listeners or destroy us.
    size_t n = onClick.size();
    for (size_t i = 0; i < n && i < onClick.size(); ++i) {
        std::function<void()> handler = onClick[i];
        handler();
    }
}

void Button::OnPress() {
    Graphic* g = targetGraphic ? targetGraphic : gameObject->GetComponent<Graphic>();
    if (!g) return;
    g->stateTint = pressedColor;
    tinted = g;
}

void Button::OnRelease() {
    if (Graphic* g = tinted.Get()) g->stateTint = Color{};
    tinted = nullptr;
}

void Button::OnPointerDown(const PointerEventData&) {
    armed = IsInteractable();
    if (!armed) return;
    held = true;
    OnPress();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (!held) return;
    held = false;
    OnRelease();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!armed) return;
    armed = false;
    Click();
}

void Button::OnDisable() {
    // Hidden mid-press (a popup closing under the finger): the press is cancelled and the
    // button comes back unpressed.
    armed = false;
    if (!held) return;
    held = false;
    OnRelease();
}

}  // namespace engine
