#pragma once
// A one-line text entry, edited as in any desktop form. A click focuses it, with the caret at the
// end; typed text goes in at the caret (up to `characterLimit` characters). Left, Right, Home and
// End move the caret, Backspace and Delete remove the character before or after it, Ctrl+A
// selects everything (the next key or text replaces it), Tab and Shift+Tab move the focus to the
// next or previous field of the same screen, and Return ends the edit and submits. Pressing
// anywhere else ends the edit too. Only one field is focused at a time; the window turns the
// platform's text input on while there is one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "ui/PointerEvents.h"
#include "ui/Text.h"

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
    // Called with the text when Return ends the edit (after the end-edit handlers).
    void AddSubmitListener(std::function<void(const std::string&)> handler);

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
    // Where the caret stands, in characters from the start, and whether all is selected.
    size_t caretPosition() const;
    bool isAllSelected() const { return allSelected; }

    // Whether the platform raises an on-screen keyboard over the lower screen while a field is
    // focused, so that a form may move up out of its way. A desktop keyboard covers nothing.
    static bool onScreenKeyboard;
    // The field a press at this screen point would focus, or null. A browser raises its
    // on-screen keyboard only inside the player's tap, so the page asks this during the tap,
    // before the game has seen it.
    static InputField* At(Vector2 screen);
    // What the field holds, as a form's other fields tell it, for a platform's own text box that
    // stands in for it (so that a password keeper fills and saves it): "username" (the first
    // plain field of a form with a password), "current-password", "new-password" (a form asking
    // for a password twice) or "off".
    const char* AutofillHint() const;
    // The caret drawn at the typing place while focused.
    static constexpr const char* kCaret = "|";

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
    std::vector<std::function<void(const std::string&)>> onSubmit;
    // Tints the field's own graphic while everything is selected.
    Color selectionTint{0.7f, 0.85f, 1, 1};

private:
    void Notify(std::vector<std::function<void(const std::string&)>>& handlers);
    void UpdateDisplay();
    // The caret as a byte offset on a character boundary of `text`, which others may change.
    size_t Caret();
    void Select(bool all);
    // Removes the selection's text; true when there was one.
    bool DeleteSelection();
    void Changed();
    // The next (or previous) interactable field under the same root, in reading order.
    InputField* Neighbour(bool backwards) const;
    // This field and the other interactable ones under the same root, in reading order.
    std::vector<InputField*> Form() const;
    std::string shown;  // reused between frames
    size_t caret = 0;   // bytes into `text`
    bool allSelected = false;
};

}  // namespace engine
