/*
 * Flips a switch's state on a click or a call, passes the new state to the listeners and shows or
 * hides the graphic to match.
 */
#include "ui/Toggle.h"

#include "ui/CanvasGroup.h"

namespace engine {

void Toggle::AddListener(std::function<void(bool)> handler) {
    if (handler) onValueChanged.push_back(std::move(handler));
}

bool Toggle::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    size_t n = onValueChanged.size();
    // A handler may add listeners: `n` leaves those for the next change, and the copy survives the
    // vector reallocating.
    for (size_t i = 0; i < n && i < onValueChanged.size(); ++i) {
        auto handler = onValueChanged[i];
        handler(isOn);
    }
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::UpdateGraphic() {
    if (graphic && graphic->IsAlive()) graphic->enabled = isOn;
}

}  // namespace engine
