#pragma once
// A real engine with tweens, input and the UI module, a canvas at the reference resolution, and
// helpers that place boxes by their canvas rect and act through the same input the player has.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Template.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "tween/TweenManager.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/UiModule.h"

namespace engine {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Screen::width = 1080;
        Screen::height = 1920;
        Input::Reset();
        TweenManager::Install(engine);
        InputModule::Install(engine);
        UiModule::Install(engine);
        canvasObject = Make("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }
    ~UiFixture() override { Input::Reset(); }

    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return engine.ActiveScene()->CreateGameObject(name, parent);
    }
    // A box at `r` given as a canvas rect (top left, y down) of its parent, by default the canvas.
    RectTransform* Box(const std::string& name, Rect r, GameObject* parent = nullptr) {
        GameObject* o = Make(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 1};
        rt->anchoredPosition = {r.x, -r.y};
        rt->sizeDelta = {r.width, r.height};
        return rt;
    }
    ui::Image* ImageBox(const std::string& name, Rect r, GameObject* parent = nullptr) {
        return Box(name, r, parent)->gameObject->AddComponent<ui::Image>();
    }
    // A button with an image; `clicks` counts its clicks.
    Button* ButtonBox(const std::string& name, Rect r, int* clicks, GameObject* parent = nullptr) {
        GameObject* o = ImageBox(name, r, parent)->gameObject;
        auto* b = o->AddComponent<Button>();
        if (clicks) b->AddListener([clicks] { ++*clicks; });
        return b;
    }

    static void Down(Vector2 p) { Input::Queue({PointerAction::Kind::Down, p, ""}); }
    static void Move(Vector2 p) { Input::Queue({PointerAction::Kind::Move, p, ""}); }
    static void Up(Vector2 p) { Input::Queue({PointerAction::Kind::Up, p, ""}); }
    static void Type(const std::string& text) {
        Input::Queue({PointerAction::Kind::Text, {}, text});
    }
    static void Key(const std::string& name) {
        Input::Queue({PointerAction::Kind::KeyDown, {}, name});
        Input::Queue({PointerAction::Kind::KeyUp, {}, name});
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60);
    }
    void Click(Vector2 p) {
        Down(p);
        Up(p);
        Step();
    }

    Engine engine;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

// Collects what a component's Fields shows, as text, for the dump-facing checks.
class FieldDump : public FieldVisitor {
public:
    void Field(const char* n, int& v) override { values[n] = std::to_string(v); }
    void Field(const char* n, float& v) override { values[n] = std::to_string(v); }
    void Field(const char* n, bool& v) override { values[n] = v ? "true" : "false"; }
    void Field(const char* n, std::string& v) override { values[n] = v; }
    void Count(const char* n, std::size_t c) override { values[n] = std::to_string(c); }
    void Value(const char* n, float v) override { values[n] = std::to_string(v); }
    std::map<std::string, std::string> values;
};

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

}  // namespace engine
