/*
 * Keeps a value within a range and shows it through the anchors of the fill and handle. Pointer
 * input and both setters end in Set, which clamps, stores, redraws and then notifies if asked.
 * `held` links a press to the drags and release that follow it.
 */
#include "ui/Slider.h"

#include <cmath>

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/CanvasGroup.h"

namespace engine {

void Slider::AddListener(std::function<void(float)> handler) {
    if (handler) onValueChanged.push_back(std::move(handler));
}

void Slider::AddPointerUpListener(std::function<void()> handler) {
    if (handler) onPointerUp.push_back(std::move(handler));
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // An empty or NaN range gives 0 instead of a division. A reversed range works: 7.5 between 10
    // and 0 gives 0.25.
    if (!(std::fabs(range) > 1e-9f)) return 0;
    return Clamp01((value - minValue) / range);
}

bool Slider::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject);
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    // Sorted so that the clamp also holds when minValue is above maxValue.
    float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
    v = Clamp(v, lo, hi);
    bool changed = v != value;
    value = v;
    UpdateVisuals();
    if (!changed || !notify) return;
    // The count is fixed and each handler copied, so a handler may add others while running.
    // `value` is read for each call, so later handlers get the newest one if an earlier handler
    // changed it.
    size_t n = onValueChanged.size();
    for (size_t i = 0; i < n && i < onValueChanged.size(); ++i) {
        auto handler = onValueChanged[i];
        handler(value);
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    auto* rt = gameObject->GetComponent<RectTransform>();
    if (!rt) return;
    Rect r = rt->CanvasRect();
    Canvas* c = rt->canvas();
    float scale = c ? c->scaleFactor() : 1.f;
    if (!(r.width > 0)) return;
    // With scale 2, a rect at x 50 and 200 wide, pixel 300 becomes unit 150 and t is 0.5.
    float t = Clamp01((screen.x / scale - r.x) / r.width);
    Set(Lerp(minValue, maxValue, t), true);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    if (RectTransform* f = fillRect; f && f->IsAlive()) {
        f->anchorMin.x = 0;
        f->anchorMax.x = n;
    }
    if (RectTransform* h = handleRect; h && h->IsAlive()) h->anchorMin.x = h->anchorMax.x = n;
}

void Slider::OnPointerDown(const PointerEventData& data) {
    // A refused press leaves `held` false, so its drag and release are ignored too.
    if (!IsInteractable()) return;
    held = true;
    SetFromPointer(data.position);
}

void Slider::OnDrag(const PointerEventData& data) {
    // Checked again on each move; if the slider is switched off mid-drag the value stays, yet the
    // release is still reported.
    if (held && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnPointerUp(const PointerEventData&) {
    if (!held) return;
    // Cleared before the handlers run, so they see the press as finished.
    held = false;
    size_t n = onPointerUp.size();
    for (size_t i = 0; i < n && i < onPointerUp.size(); ++i) {
        auto handler = onPointerUp[i];
        handler();
    }
}

}  // namespace engine
