#include "ui/Button.h"

#include "core/GameObject.h"
#include "ui/CanvasGroup.h"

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
    // Over a copy of the listeners as they were at the click: a handler may add or remove
    // listeners (those run from the next click on) or destroy us.
    std::vector<std::function<void()>> handlers = onClick;
    for (const std::function<void()>& handler : handlers) handler();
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
