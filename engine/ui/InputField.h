#pragma once
// A one-line text entry. A click focuses it; while focused, typed text is appended (up to
// `characterLimit` characters), Backspace removes the last character and Return ends the edit,
// as does pressing anywhere else. Only one field is focused at a time; the window turns the
// platform's text input on while there is one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Component.h"
#include "PointerEvents.h"
#include "Text.h"

namespace engine {

class InputField : public Component, public IPointerClickHandler {
public:
    enum class ContentType { Standard, Password };

    // Called with the whole text after every change made by typing.
    void AddValueChangedListener(std::function<void(const std::string&)> handler);
    // Called with the text when editing ends (Return, or focus moving away).
    void AddEndEditListener(std::function<void(const std::string&)> handler);
    // Called with the text when the field takes the focus.
    void AddSelectListener(std::function<void(const std::string&)> handler);

    bool isFocused() const { return Focused() == this; }
    // The focused field, or null.
    static InputField* Focused();
    void ActivateInputField();
    void DeactivateInputField();

    // What the player typed and the keys they pressed, for the focused field (the UI module
    // calls these in the order they happened). Control characters and malformed UTF-8 are
    // dropped with a warning that never shows the text itself.
    void ProcessText(std::string_view typed);
    void ProcessKey(const std::string& key);
    bool IsInteractable() const;

    void Start() override { UpdateDisplay(); }
    void LateUpdate() override { UpdateDisplay(); }
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& data) override;
    // A password field shows only its length, never the text.
    void Fields(FieldVisitor& v) override;

    std::string text;
    // Not owned; normally children of the field. The text component shows `text` (masked for a
    // password) and the placeholder shows while the text is empty.
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // characters, not bytes; 0 means no limit
    bool interactable = true;
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;
    std::vector<std::function<void(const std::string&)>> onSelect;

private:
    void Notify(std::vector<std::function<void(const std::string&)>>& handlers);
    void UpdateDisplay();
    std::string shown;  // reused between frames
};

}  // namespace engine
