// Sliders, toggles and input fields driven through the pointer and the keyboard.
#include <vector>

#include "UiFixture.h"
#include "core/Log.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

namespace engine {
namespace {

class ControlsTest : public UiFixture {
protected:
    // A slider 800 x 60 canvas units with a stretching fill and a handle.
    Slider* MakeSlider(Rect r) {
        RectTransform* rt = Box("Slider", r);
        rt->gameObject->AddComponent<ui::Image>();
        auto* s = rt->gameObject->AddComponent<Slider>();
        auto* fill = Make("Fill", rt->gameObject)->AddComponent<RectTransform>();
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        fill->sizeDelta = {0, 0};
        auto* handle = Make("Handle", rt->gameObject)->AddComponent<RectTransform>();
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        handle->sizeDelta = {40, 0};
        s->fillRect = fill;
        s->handleRect = handle;
        return s;
    }

    InputField* MakeField(Rect r,
                          InputField::ContentType type = InputField::ContentType::Standard) {
        RectTransform* rt = Box("Field", r);
        rt->gameObject->AddComponent<ui::Image>();
        auto* f = rt->gameObject->AddComponent<InputField>();
        f->contentType = type;
        f->textComponent = Box("Text", {0, 0, r.width, r.height}, rt->gameObject)
                               ->gameObject->AddComponent<Text>();
        f->placeholder = Box("Placeholder", {0, 0, r.width, r.height}, rt->gameObject)
                             ->gameObject->AddComponent<Text>();
        f->placeholder->text = "Password";
        return f;
    }
};

TEST_F(ControlsTest, SliderFollowsThePointerAndClampsBeyondItsEnds) {
    // Half-size screen: the pointer's pixels are half the canvas units.
    Screen::width = 540;
    Screen::height = 960;
    Slider* slider = MakeSlider({140, 900, 800, 60});  // screen x 70..470
    slider->maxValue = 10;
    std::vector<float> values;
    int releases = 0;
    slider->AddListener([&](float v) { values.push_back(v); });
    slider->AddPointerUpListener([&] { ++releases; });
    Step();

    Down({170, 465});  // a quarter of the way
    Step();
    EXPECT_FLOAT_EQ(slider->value, 2.5f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMax.x, 0.25f);
    Move({1000, 10});  // far right and off the slider: still dragging it
    Step();
    EXPECT_FLOAT_EQ(slider->value, 10);
    Move({1100, 10});  // further right: clamped, no new notification
    Step();
    Move({0, 900});
    Step();
    EXPECT_FLOAT_EQ(slider->value, 0);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0);
    EXPECT_EQ(releases, 0);
    Up({0, 900});
    Step();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 10, 0}));

    // Without notifying, and written directly: the fill and the handle still follow.
    slider->SetValueWithoutNotify(5);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
    slider->value = 7.5f;
    Step();
    EXPECT_FLOAT_EQ(slider->handleRect->anchorMin.x, 0.75f);
    EXPECT_EQ(values.size(), 3u);

    // A press that starts off the slider does not become a drag of it.
    Down({10, 10});
    Step();
    Move({270, 465});
    Step();
    Up({270, 465});
    Step();
    EXPECT_FLOAT_EQ(slider->value, 7.5f);
    EXPECT_EQ(releases, 1);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsCheckmarkOnlyWhenOn) {
    RectTransform* rt = Box("Toggle", {100, 100, 100, 100});
    rt->gameObject->AddComponent<ui::Image>();
    auto* toggle = rt->gameObject->AddComponent<Toggle>();
    toggle->graphic = ImageBox("Check", {10, 10, 80, 80}, rt->gameObject);
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });
    Step();
    EXPECT_FALSE(toggle->graphic->enabled);
    Click({150, 150});  // on the checkmark: it belongs to the toggle
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(toggle->graphic->enabled);
    Click({150, 150});
    EXPECT_FALSE(toggle->isOn);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(toggle->graphic->enabled);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, PasswordShowsOneStarPerCharacterAndNeverDumpsTheText) {
    struct Case {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"abc", "***"},
        {"h\xC3\xA9llo", "*****"},           // é is two bytes
        {"\xE6\x97\xA5\xE6\x9C\xAC", "**"},  // 日本: three bytes each
        {"\xF0\x9F\x99\x82x", "**"},         // an emoji is four bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        InputField* field = MakeField({100, 100, 600, 100}, InputField::ContentType::Password);
        Click({400, 150});
        ASSERT_TRUE(field->isFocused());
        Type(c.typed);
        Step();
        EXPECT_EQ(field->text, c.typed);
        EXPECT_EQ(field->textComponent->text, std::string(c.shown) + InputField::kCaret);
        EXPECT_FALSE(field->placeholder->enabled);
        FieldDump dump;
        field->Fields(dump);
        EXPECT_EQ(dump.values.count("text"), 0u);
        EXPECT_EQ(dump.values["length"], std::to_string(std::string(c.shown).size()));
        field->gameObject->SetActive(false);
        EXPECT_EQ(InputField::Focused(), nullptr);
    }
}

TEST_F(ControlsTest, TypingFollowsTheKeysInOrderUntilTheEditEnds) {
    InputField* field = MakeField({100, 100, 600, 100});
    std::vector<std::string> changes, ends;
    field->AddValueChangedListener([&](const std::string& t) { changes.push_back(t); });
    field->AddEndEditListener([&](const std::string& t) { ends.push_back(t); });
    Type("ignored");  // nothing is focused yet
    Step();
    EXPECT_TRUE(field->placeholder->enabled);

    // Clicked and typed within one frame; Backspace removes all of é, not half of it.
    Down({400, 150});
    Up({400, 150});
    Type("h\xC3\xA9");
    Key("Backspace");
    Type("<color=#ff0000>y");
    Step();
    EXPECT_EQ(field->text, "h<color=#ff0000>y");
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(field->textComponent->text, field->text + InputField::kCaret);
    EXPECT_FALSE(field->textComponent->richText) << "typed tags are shown as typed";

    Key("Return");
    Type("more");
    Step();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"h<color=#ff0000>y"}));
    EXPECT_EQ(field->text, "h<color=#ff0000>y");

    // Pressing anywhere else ends an edit too.
    Click({400, 150});
    EXPECT_TRUE(field->isFocused());
    Click({900, 1500});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends.size(), 2u);
}

// Editing as in any desktop form: the caret shows where text goes and the keys move it.
TEST_F(ControlsTest, TheCaretShowsWhereTextGoesAndTheEditingKeysMoveIt) {
    InputField* field = MakeField({100, 100, 600, 100});
    field->text = "h\xC3\xA9llo";  // é is two bytes
    Click({400, 150});
    ASSERT_TRUE(field->isFocused());
    struct Step {
        std::vector<std::string> keys;
        const char* typed;
        const char* text;
        size_t caret;
    } const steps[] = {
        {{}, "", "h\xC3\xA9llo", 5},
        {{"Home"}, ">", ">h\xC3\xA9llo", 1},
        {{"Right", "Right"}, "", ">h\xC3\xA9llo", 3},  // past all of é
        {{"Left", "Backspace"}, "", ">\xC3\xA9llo", 1},
        {{"Delete"}, "e", ">ello", 2},
        {{"End", "Left"}, "!", ">ell!o", 5},
        {{"Right", "Right", "Delete"}, "", ">ell!o", 6},  // nothing after the end
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.text);
        for (const std::string& k : st.keys) Key(k);
        if (*st.typed) Type(st.typed);
        this->Step();
        EXPECT_EQ(field->text, st.text);
        EXPECT_EQ(field->caretPosition(), st.caret);
    }
    EXPECT_EQ(field->textComponent->text, ">ell!o|");
    EXPECT_FALSE(field->placeholder->enabled) << "the caret takes the hint's place";

    // Ctrl+A selects everything, and what is typed next replaces it.
    Input::Queue({PointerAction::Kind::KeyDown, {}, "Left Ctrl"});
    Key("A");
    this->Step();
    Input::Queue({PointerAction::Kind::KeyUp, {}, "Left Ctrl"});
    EXPECT_TRUE(field->isAllSelected());
    EXPECT_NE(field->gameObject->GetComponent<ui::Image>()->stateTint, Color{}) << "the selection shows";
    Type("new");
    this->Step();
    EXPECT_EQ(field->text, "new");
    EXPECT_FALSE(field->isAllSelected());
    EXPECT_EQ(field->gameObject->GetComponent<ui::Image>()->stateTint, Color{});
    Key("A");  // without Ctrl, a plain letter arrives as text, not as a key
    this->Step();
    EXPECT_FALSE(field->isAllSelected());

    // Deactivated, the caret goes and the text shows as it is.
    Click({900, 1500});
    EXPECT_EQ(field->textComponent->text, "new");
}

// Tab and Shift+Tab walk the fields of one screen in reading order, wrapping round and skipping
// one that cannot be used; Return submits the field it was pressed in.
TEST_F(ControlsTest, TabMovesTheFocusAndReturnSubmits) {
    InputField* second = MakeField({100, 400, 600, 100});
    InputField* first = MakeField({100, 100, 600, 100});
    InputField* locked = MakeField({100, 700, 600, 100});
    locked->interactable = false;
    InputField* third = MakeField({100, 1000, 600, 100});
    std::vector<std::string> submitted, ended;
    second->AddSubmitListener([&](const std::string& t) { submitted.push_back(t); });
    second->AddEndEditListener([&](const std::string& t) { ended.push_back(t); });
    Click({400, 150});
    ASSERT_TRUE(first->isFocused());
    Key("Tab");
    Step();
    EXPECT_TRUE(second->isFocused());
    Key("Tab");
    Step();
    EXPECT_TRUE(third->isFocused()) << "the locked field is skipped";
    Key("Tab");
    Step();
    EXPECT_TRUE(first->isFocused()) << "round to the first";
    Input::Queue({PointerAction::Kind::KeyDown, {}, "Left Shift"});
    Key("Tab");
    Step();
    Input::Queue({PointerAction::Kind::KeyUp, {}, "Left Shift"});
    EXPECT_TRUE(third->isFocused()) << "backwards";
    Key("Tab");
    Step();
    Key("Tab");
    Step();
    ASSERT_TRUE(second->isFocused());
    Type("go");
    Key("Return");
    Step();
    EXPECT_EQ(InputField::Focused(), nullptr);
    EXPECT_EQ(ended, (std::vector<std::string>{"", "go"}));
    EXPECT_EQ(submitted, (std::vector<std::string>{"go"}));
}

TEST_F(ControlsTest, TypedTextKeepsToTheLimitAndDropsWhatIsNotText) {
    InputField* field = MakeField({100, 100, 600, 100});
    field->characterLimit = 3;
    Click({400, 150});
    Type(
        "a\n\x01\xFF"
        "b");
    Step();
    EXPECT_EQ(field->text, "ab");
    EXPECT_TRUE(Log::Contains("ignored 3 typed bytes"));
    Type("\xE6\x97\xA5\xE6\x9C\xAC");  // two characters, one fits
    Step();
    EXPECT_EQ(field->text, "ab\xE6\x97\xA5");
    // A field that is not interactable cannot be focused.
    InputField* locked = MakeField({100, 400, 600, 100});
    locked->interactable = false;
    Click({400, 450});
    EXPECT_EQ(InputField::Focused(), nullptr);
}

// What a page asks inside a tap, before the game has seen it: which field the tap focuses (none
// under a button drawn over it, none that is locked), and what each field of a form holds.
TEST_F(ControlsTest, TheFieldATapWouldFocusAndWhatEachFieldHolds) {
    using Type = InputField::ContentType;
    InputField* email = MakeField({100, 100, 600, 100});
    InputField* nick = MakeField({100, 250, 600, 100});
    InputField* password = MakeField({100, 400, 600, 100}, Type::Password);
    InputField* again = MakeField({100, 550, 600, 100}, Type::Password);
    ButtonBox("Over", {500, 250, 300, 100}, nullptr);
    Step();
    EXPECT_EQ(InputField::At({200, 150}), email);
    EXPECT_EQ(InputField::At({200, 300}), nick);
    EXPECT_EQ(InputField::At({600, 300}), nullptr) << "the button over the field takes the tap";
    EXPECT_EQ(InputField::At({200, 800}), nullptr);
    again->interactable = false;
    EXPECT_EQ(InputField::At({200, 600}), nullptr);
    again->interactable = true;

    auto hints = [&] {
        std::vector<std::string> out;
        for (InputField* f : {email, nick, password, again})
            out.push_back(f->IsInteractable() ? f->AutofillHint() : "-");
        return out;
    };
    using Hints = std::vector<std::string>;
    EXPECT_EQ(hints(), (Hints{"username", "off", "new-password", "new-password"}));
    again->gameObject->SetActive(false);
    EXPECT_EQ(hints(), (Hints{"username", "off", "current-password", "-"}));
    password->gameObject->SetActive(false);
    EXPECT_EQ(hints(), (Hints{"off", "off", "-", "-"}));
}

}  // namespace
}  // namespace engine
