/*
 * Edits a line of UTF-8 text for whichever field holds a focus reference shared by all fields.
 * ActivateInputField moves that reference, ending the previous field's edit first; ProcessText and
 * ProcessKey ignore input unless this field holds it. The caret is stored in bytes, so edits start
 * from Caret(), which puts it back on a character boundary because `text` is public and may have
 * changed meanwhile. Typing and deleting finish in Changed(), which refreshes the display before
 * telling listeners. Form() orders the fields under one root by screen position, and both Tab and
 * the autofill hints rely on that order.
 */
#include "ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "ui/CanvasGroup.h"
#include "ui/EventSystem.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"
#include "ui/UiModule.h"
#include "ui/Utf8.h"

namespace engine {

bool InputField::onScreenKeyboard = false;

namespace {
// One reference for the whole program, made on first use; this is what keeps the focus on a single
// field.
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}

bool Held(const char* left, const char* right) {
    return Input::GetKey(left) || Input::GetKey(right);
}

// The start of the character before byte `at` (a continuation byte is 10xxxxxx).
size_t PreviousBoundary(const std::string& s, size_t at) {
    if (at == 0) return 0;
    // Steps back over continuation bytes: in "aé" (3 bytes) from 3, byte 2 is a continuation, so
    // the result is 1.
    size_t i = at - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t NextBoundary(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    size_t n = Utf8CharLength(s, at);
    // A length of 0 still advances one byte, so Right and Delete can get past a malformed
    // sequence.
    return at + (n ? n : 1);
}

// Two fields belong to the same form when this climb ends at the same object for both.
GameObject* Root(GameObject* go) {
    Transform* t = &go->transform;
    while (t->parent()) t = &t->parent()->transform;
    return t->gameObject;
}
}  // namespace

void InputField::AddValueChangedListener(std::function<void(const std::string&)> handler) {
    // Empty functions are left out because calling one would throw in Notify.
    if (handler) onValueChanged.push_back(std::move(handler));
}

void InputField::AddEndEditListener(std::function<void(const std::string&)> handler) {
    if (handler) onEndEdit.push_back(std::move(handler));
}

void InputField::AddSelectListener(std::function<void(const std::string&)> handler) {
    if (handler) onSelect.push_back(std::move(handler));
}

void InputField::AddSubmitListener(std::function<void(const std::string&)> handler) {
    if (handler) onSubmit.push_back(std::move(handler));
}

InputField* InputField::Focused() {
    // A disabled field does not count as focused, even if the reference still names it.
    InputField* f = FocusedRef().Get();
    return f && f->isActiveAndEnabled() ? f : nullptr;
}

bool InputField::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    // The other field's end-edit handlers run here, before this field takes the focus.
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedRef() = this;
    caret = text.size();
    Select(false);
    UpdateDisplay();
    // Comes last, so that handlers see the focus, caret and display already in place.
    Notify(onSelect);
}

void InputField::DeactivateInputField() {
    // Tests the reference itself rather than Focused(), which would hide a field that has just
    // become inactive.
    if (FocusedRef().Get() != this) return;
    // Cleared before UpdateDisplay, which would otherwise draw the caret again.
    FocusedRef() = nullptr;
    Select(false);
    UpdateDisplay();
    Notify(onEndEdit);
}

size_t InputField::caretPosition() const {
    // Counts the characters in the bytes before the caret: in "aéb" a caret at byte 3 gives 2. The
    // clamp covers text that was shortened from outside, where substr could throw.
    return Utf8Length(std::string_view(text).substr(0, std::min(caret, text.size())));
}

size_t InputField::Caret() {
    if (caret > text.size()) caret = text.size();
    // If the text became "éa" while the caret stood at 1, that byte is inside the first character,
    // so the caret falls back to 0.
    while (caret > 0 && caret < text.size() &&
           (static_cast<unsigned char>(text[caret]) & 0xC0) == 0x80)
        --caret;
    return caret;
}

void InputField::Select(bool all) {
    // Empty text is never selected, so a true `allSelected` starts out with something to delete.
    // The tint is reset here too, so changes of selection should go through this method.
    allSelected = all && !text.empty();
    if (Graphic* g = gameObject->GetComponent<Graphic>())
        g->stateTint = allSelected ? selectionTint : Color{};
}

// Tells no listener; callers do that through Changed(), so that replacing a selection by typing
// raises one event instead of two.
bool InputField::DeleteSelection() {
    if (!allSelected) return false;
    text.clear();
    caret = 0;
    Select(false);
    return true;
}

void InputField::Changed() {
    UpdateDisplay();
    Notify(onValueChanged);
}

void InputField::ProcessText(std::string_view typed) {
    if (!isFocused() || typed.empty()) return;
    bool changed = DeleteSelection();
    size_t at = Caret();
    // Counted after the selection is gone, so replaced text does not use up the limit.
    size_t count = Utf8Length(text), dropped = 0;
    for (size_t i = 0; i < typed.size();) {
        size_t n = Utf8CharLength(typed, i);
        if (n == 0 ||
            (n == 1 && (static_cast<unsigned char>(typed[i]) < 0x20 || typed[i] == 0x7F))) {
            ++dropped;
            i += n ? n : 1;
            continue;
        }
        // The rest of the input is discarded: with a limit of 5 and "abcd" in the field, typing
        // "xy" at the end gives "abcdx".
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        text.insert(at, typed.substr(i, n));
        at += n;
        caret = at;
        ++count;
        changed = true;
        i += n;
    }
    if (dropped)
        Log::Warning("InputField '" + gameObject->name + "' ignored " + std::to_string(dropped) +
                     " typed bytes that are not printable text");
    // One event for the whole batch, however many characters went in.
    if (changed) Changed();
}

void InputField::ProcessKey(const std::string& key) {
    if (!isFocused()) return;
    size_t at = Caret();
    if (key == "Backspace" || key == "Delete") {
        if (DeleteSelection()) return Changed();
        // The bytes to erase are [from, to): up to the caret for Backspace, from it for Delete. In
        // "aé" with the caret at 3, Backspace erases bytes 1 and 2. At either end of the text the
        // range is empty, and no event is raised.
        size_t from = key == "Backspace" ? PreviousBoundary(text, at) : at;
        size_t to = key == "Backspace" ? at : NextBoundary(text, at);
        if (from == to) return;
        text.erase(from, to - from);
        caret = from;
        Changed();
    } else if (key == "Left" || key == "Right" || key == "Home" || key == "End") {
        if (allSelected) {
            // As in any form: an arrow collapses the selection to the side it points at.
            caret = key == "Left" || key == "Home" ? 0 : text.size();
            Select(false);
        } else if (key == "Left") {
            caret = PreviousBoundary(text, at);
        } else if (key == "Right") {
            caret = NextBoundary(text, at);
        } else {
            caret = key == "Home" ? 0 : text.size();
        }
        UpdateDisplay();
    } else if (key == "A" && Held("Left Ctrl", "Right Ctrl")) {
        Select(true);
        caret = text.size();
        UpdateDisplay();
    } else if (key == "Tab") {
        // Activating the neighbour ends this field's edit, so end-edit handlers run but submit
        // handlers do not. Without another field Tab leaves the focus where it is.
        if (InputField* next = Neighbour(Held("Left Shift", "Right Shift")))
            next->ActivateInputField();
    } else if (key == "Return" || key == "Keypad Enter") {
        // An end-edit handler may destroy this field, so the reference is tested before the submit
        // handlers are touched.
        Ref<InputField> self = this;
        DeactivateInputField();
        if (self) Notify(onSubmit);
    }
}

std::vector<InputField*> InputField::Form() const {
    GameObject* root = Root(gameObject);
    std::vector<InputField*> all, fields;
    for (Scene* s : Engine::Get().Scenes()) s->FindObjectsOfType(all);
    // This field is kept even when it is not interactable, so that callers can find their own
    // place in the list.
    for (InputField* f : all)
        if (f == this || (f->IsInteractable() && Root(f->gameObject) == root)) fields.push_back(f);
    // Reading order on screen: rows from the top, then from the left; fields in one place keep
    // the order they were made in.
    struct Placed {
        InputField* field;
        Vector2 at;
        size_t made;
    };
    std::vector<Placed> order;
    for (size_t k = 0; k < fields.size(); ++k) {
        const RectTransform* rt = fields[k]->gameObject->GetComponent<RectTransform>();
        order.push_back({fields[k], rt ? rt->ScreenCenter() : Vector2{}, k});
    }
    // Whole pixels, so that fields on one row compare equal in height.
    std::sort(order.begin(), order.end(), [](const Placed& a, const Placed& b) {
        // Heights of 99.6 and 100.4 both round to 100, so x decides between them. The final
        // comparison by `made` is needed because std::sort does not keep equal elements in order.
        long ay = std::lround(a.at.y), by = std::lround(b.at.y);
        if (ay != by) return ay < by;
        long ax = std::lround(a.at.x), bx = std::lround(b.at.x);
        if (ax != bx) return ax < bx;
        return a.made < b.made;
    });
    for (size_t k = 0; k < order.size(); ++k) fields[k] = order[k].field;
    return fields;
}

InputField* InputField::Neighbour(bool backwards) const {
    std::vector<InputField*> order = Form();
    size_t i = 0, n = order.size();
    if (n < 2) return nullptr;
    while (i < n && order[i] != this) ++i;
    // Wraps at both ends: of three fields, going back from index 0 gives (0 + 2) % 3 = 2. Adding n
    // first keeps the unsigned index from going below zero.
    return order[backwards ? (i + n - 1) % n : (i + 1) % n];
}

InputField* InputField::At(Vector2 screen) {
    if (!EventSystem::IsRoutingEnabled()) return nullptr;
    // The same component a press there reaches: the first click handler on the hit or above it.
    for (GameObject* o = UiModule::RaycastTop(screen); o; o = o->transform.parent())
        for (auto& c : o->Components())
            if (c->IsAlive() && c->isActiveAndEnabled())
                if (auto* h = dynamic_cast<IPointerClickHandler*>(c.get())) {
                    auto* field = dynamic_cast<InputField*>(h);
                    // The first handler settles the answer: a button on top of a field gives null,
                    // and the search does not go on to the field beneath.
                    return field && field->IsInteractable() ? field : nullptr;
                }
    return nullptr;
}

const char* InputField::AutofillHint() const {
    std::vector<InputField*> form = Form();
    auto password = [](const InputField* f) { return f->contentType == ContentType::Password; };
    auto passwords = std::count_if(form.begin(), form.end(), password);
    // One password beside a name gives "current-password" and "username"; two passwords both give
    // "new-password".
    if (password(this)) return passwords > 1 ? "new-password" : "current-password";
    if (passwords == 0) return "off";
    // This field is not a password here and Form() lists it, so the search has an entry to find.
    auto first = std::find_if_not(form.begin(), form.end(), password);
    return *first == this ? "username" : "off";
}

void InputField::OnDisable() {
    // Hidden while typing (its panel closed): let go of the focus without an end-edit event.
    if (FocusedRef().Get() == this) FocusedRef() = nullptr;
    Select(false);
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

// The count is taken first, so handlers added during the calls wait for the next event, and the
// second test covers removals. Each handler is copied because growing the vector would destroy the
// one that is running.
void InputField::Notify(std::vector<std::function<void(const std::string&)>>& handlers) {
    size_t n = handlers.size();
    for (size_t i = 0; i < n && i < handlers.size(); ++i) {
        auto handler = handlers[i];
        handler(text);
    }
}

void InputField::UpdateDisplay() {
    if (textComponent && textComponent->IsAlive()) {
        bool password = contentType == ContentType::Password;
        if (password)
            shown.assign(Utf8Length(text), '*');
        else
            shown.assign(text);
        if (isFocused()) {
            // Caret() must run first, as it may move the caret that caretPosition() counts to. The
            // mask has one byte per character, so it takes the character index: "éa" with the
            // caret at byte 2 shows as "*|*". Plain text takes the byte offset.
            size_t at = Caret();
            shown.insert(password ? caretPosition() : at, kCaret);
        }
        // What the player typed is shown as typed, tags and all.
        textComponent->richText = false;
        if (textComponent->text != shown) textComponent->text = shown;
    }
    // The hint gives way to the caret as well as to text.
    if (placeholder && placeholder->IsAlive()) placeholder->enabled = text.empty() && !isFocused();
}

void InputField::Fields(FieldVisitor& v) {
    if (contentType == ContentType::Password)
        v.Count("length", Utf8Length(text));
    else
        v.Field("text", text);
}

}  // namespace engine
