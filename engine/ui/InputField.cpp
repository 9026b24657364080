#include "InputField.h"

#include "CanvasGroup.h"
#include "GameObject.h"
#include "Log.h"
#include "Ref.h"
#include "Utf8.h"

namespace engine {

namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}
}  // namespace

void InputField::AddValueChangedListener(std::function<void(const std::string&)> handler) {
    if (handler) onValueChanged.push_back(std::move(handler));
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> handler) {
    if (handler) onEndEdit.push_back(std::move(handler));
}

void InputField::AddSelectListener(std::function<void(const std::string&)> handler) {
    if (handler) onSelect.push_back(std::move(handler));
}

InputField* InputField::Focused() {
    InputField* f = FocusedRef().Get();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedRef() = this;
    UpdateDisplay();
    Notify(onSelect);
}

void InputField::DeactivateInputField() {
    if (FocusedRef().Get() != this) return;
    FocusedRef() = nullptr;
    UpdateDisplay();
    Notify(onEndEdit);
}

void InputField::ProcessText(std::string_view typed) {
    if (!isFocused() || typed.empty()) return;
    size_t count = Utf8Length(text), dropped = 0;
    bool changed = false;
    for (size_t i = 0; i < typed.size();) {
        size_t n = Utf8CharLength(typed, i);
        if (n == 0 ||
            (n == 1 && (static_cast<unsigned char>(typed[i]) < 0x20 || typed[i] == 0x7F))) {
            ++dropped;
            i += n ? n : 1;
            continue;
        }
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        text.append(typed.substr(i, n));
        ++count;
        changed = true;
        i += n;
    }
    if (dropped)
        Log::Warning("InputField '" + gameObject->name + "' ignored " + std::to_string(dropped) +
                     " typed bytes that are not printable text");
    if (!changed) return;
    UpdateDisplay();
    Notify(onValueChanged);
}

void InputField::ProcessKey(const std::string& key) {
    if (!isFocused()) return;
    if (key == "Backspace") {
        if (text.empty()) return;
        Utf8PopBack(text);
        UpdateDisplay();
        Notify(onValueChanged);
    } else if (key == "Return" || key == "Keypad Enter") {
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    // Hidden while typing (its panel closed): let go of the focus without an end-edit event.
    if (FocusedRef().Get() == this) FocusedRef() = nullptr;
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::Notify(std::vector<std::function<void(const std::string&)>>& handlers) {
    size_t n = handlers.size();
    for (size_t i = 0; i < n && i < handlers.size(); ++i) {
        auto handler = handlers[i];
        handler(text);
    }
}

void InputField::UpdateDisplay() {
    if (textComponent && textComponent->IsAlive()) {
        if (contentType == ContentType::Password)
            shown.assign(Utf8Length(text), '*');
        else
            shown.assign(text);
        // What the player typed is shown as typed, tags and all.
        textComponent->richText = false;
        if (textComponent->text != shown) textComponent->text = shown;
    }
    if (placeholder && placeholder->IsAlive()) placeholder->enabled = text.empty();
}

void InputField::Fields(FieldVisitor& v) {
    if (contentType == ContentType::Password)
        v.Count("length", Utf8Length(text));
    else
        v.Field("text", text);
}

}  // namespace engine
