#include "Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "Log.h"

namespace engine {
namespace {

// SDL's dummy video driver gives a real window and renderer without a display, so these tests
// run anywhere. Events are posted raw, as the system would deliver them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);  // the dummy driver has no accelerated renderer, which is logged
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        window = Window::Create("test", 200, 100, true);
        ASSERT_NE(window, nullptr);
        window->PollEvents();  // whatever opening the window queued
    }
    void TearDown() override {
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        Log::SetEcho(true);
    }

    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = button;
            e.button.which = which;
        }
        Push(e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        Push(e);
    }

    std::unique_ptr<Window> window;
};

using Type = InputEvent::Type;

TEST_F(WindowTest, LeftMouseIsThePointer) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    Mouse(SDL_MOUSEMOTION, 15, 25);
    Mouse(SDL_MOUSEBUTTONUP, 16, 26);
    Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);  // not the pointer
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Type::PointerDown);
    EXPECT_EQ(events[0].x, 10);
    EXPECT_EQ(events[0].y, 20);
    EXPECT_EQ(events[1].type, Type::PointerMove);
    EXPECT_EQ(events[2].type, Type::PointerUp);
    EXPECT_EQ(events[2].x, 16);
}

TEST_F(WindowTest, FirstFingerIsThePointerAndTouchIsNotCountedTwice) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 25, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy
    Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);  // a second finger is ignored
    Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
    Finger(SDL_FINGERMOTION, 7, 0.75f, 0.5f);
    Finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
    Finger(SDL_FINGERUP, 7, 1.f, 1.f);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, Type::PointerDown);
    EXPECT_FLOAT_EQ(events[0].x, 100);
    EXPECT_FLOAT_EQ(events[0].y, 25);
    EXPECT_EQ(events[1].type, Type::PointerMove);
    EXPECT_FLOAT_EQ(events[1].x, 150);
    EXPECT_EQ(events[2].type, Type::PointerUp);
    EXPECT_FLOAT_EQ(events[2].y, 100);
    // With the first finger up, the next finger down is the pointer.
    Finger(SDL_FINGERDOWN, 8, 0.f, 0.f);
    events = window->PollEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, Type::PointerDown);
}

// The wheel turns by notches, away from the player positive also on a flipped ("natural") wheel;
// a touchpad's zero scroll and the touch screen's copy are no turn at all.
TEST_F(WindowTest, TheMouseWheelTurnsByNotches) {
    auto wheel = [](int x, int y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.x = x;
        e.wheel.y = y;
        e.wheel.direction = direction;
        e.wheel.which = which;
        Push(e);
    };
    wheel(0, 2, SDL_MOUSEWHEEL_NORMAL);
    wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED);
    wheel(0, 0, SDL_MOUSEWHEEL_NORMAL);
    wheel(0, 3, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID);
    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, InputEvent::Type::Wheel);
    EXPECT_EQ(events[0].y, 2);
    EXPECT_EQ(events[1].y, -1);
}

TEST_F(WindowTest, KeysTextResizeAndQuit) {
    Key(SDL_KEYDOWN, SDLK_ESCAPE);
    Key(SDL_KEYUP, SDLK_ESCAPE);
    Key(SDL_KEYDOWN, SDLK_BACKSPACE, true);
    Key(SDL_KEYDOWN, SDLK_RETURN);
    Key(SDL_KEYDOWN, SDLK_a);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof text.text.text);
    Push(text);
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 300;
    resize.window.data2 = 500;
    Push(resize);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    auto events = window->PollEvents();
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[0].type, Type::KeyDown);
    EXPECT_EQ(events[0].key, "Escape");
    EXPECT_FALSE(events[0].repeat);
    EXPECT_EQ(events[1].type, Type::KeyUp);
    EXPECT_EQ(events[2].key, "Backspace");
    EXPECT_TRUE(events[2].repeat);
    EXPECT_EQ(events[3].key, "Return");
    EXPECT_EQ(events[4].key, "A");
    EXPECT_EQ(events[5].type, Type::TextInput);
    EXPECT_EQ(events[5].text, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(events[6].type, Type::Resized);
    EXPECT_EQ(events[6].x, 300);
    EXPECT_EQ(events[6].y, 500);
    EXPECT_EQ(events[7].type, Type::Quit);
}

TEST_F(WindowTest, PainterDrawsIntoTheWindow) {
    EXPECT_EQ(window->Size().x, 200);
    EXPECT_EQ(window->Size().y, 100);
    Painter& p = window->GetPainter();
    p.Clear({0, 0, 0, 1});
    p.FillRect({100, 50}, {20, 20}, {0, 1, 0, 1});
    Image frame = p.ReadPixels();
    ASSERT_EQ(frame.w, 200);
    EXPECT_EQ(UnpackRgba(frame.At(100, 50)).g, 255);
    EXPECT_EQ(UnpackRgba(frame.At(10, 10)).g, 0);
    p.Present();
    window->SetTitle("renamed");
    window->SetScreenSaverEnabled(false);
    window->SetTextInputEnabled(true);
}

// A window drawing in software (the dummy driver has no GPU; its surface keeps B, G, R in memory)
// blends images straight into its own surface: the frame must be the one a headless software
// painter draws, to the bit, tinted copies and a crowd of them included.
TEST_F(WindowTest, ASoftwareWindowDrawsWhatTheHeadlessPainterDraws) {
    EXPECT_STREQ(window->DrawingName(), "software");
    std::unique_ptr<Painter> headless = Painter::CreateSoftware(200, 100);
    ASSERT_NE(headless, nullptr);
    Image drawn[2];
    int which = 0;
    for (Painter* p : {&window->GetPainter(), headless.get()}) {
        std::vector<uint32_t> disc;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                float d = std::hypot(x - 4.5f, y - 4.5f);
                float a = d < 3 ? 1.f : d < 5 ? (5 - d) / 2 : 0.f;
                disc.push_back(PackRgba(static_cast<uint8_t>(x * 28), 80,
                                        static_cast<uint8_t>(y * 28),
                                        static_cast<uint8_t>(std::lround(a * 255))));
            }
        TextureId id = p->CreateTexture(10, 10, disc);
        p->Clear({0.2f, 0.1f, 0.05f, 1});
        p->FillRect({60, 40}, {50, 30}, {0.1f, 0.6f, 0.9f, 0.5f});
        for (int i = 0; i < 400; ++i) {
            Color tint = i % 7 == 0 ? Color{1, 0.5f, 0.2f, 0.7f} : Color{1, 1, 1, 1};
            Vector2 at{static_cast<float>(i * 37 % 210), static_cast<float>(i * 11 % 105)};
            p->DrawTextureScaledOnce(id, at, {10, 10}, tint);
        }
        drawn[which++] = p->ReadPixels();
    }
    ASSERT_EQ(drawn[0].w, drawn[1].w);
    int different = 0;
    for (size_t i = 0; i < drawn[0].rgba.size(); ++i)
        different += (drawn[0].rgba[i] & 0xffffff) != (drawn[1].rgba[i] & 0xffffff);
    EXPECT_EQ(different, 0);
}

// A still frame is skipped only while the window still shows it: a new window, and one that was
// exposed or resized, must be drawn again.
TEST_F(WindowTest, ExposedOrResizedWindowsMustBeDrawnAgain) {
    EXPECT_TRUE(window->TakeMustRedraw());
    EXPECT_FALSE(window->TakeMustRedraw());
    for (Uint8 kind : {Uint8(SDL_WINDOWEVENT_EXPOSED), Uint8(SDL_WINDOWEVENT_SIZE_CHANGED)}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = kind;
        e.window.data1 = 200;
        e.window.data2 = 100;
        Push(e);
        window->PollEvents();
        EXPECT_TRUE(window->TakeMustRedraw()) << int(kind);
        EXPECT_FALSE(window->TakeMustRedraw());
    }
}

TEST(WindowCreate, NoDisplayGivesNullAndALogLine) {
    Log::SetEcho(false);
    Log::Clear();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "no-such-driver");
    EXPECT_EQ(Window::Create("x", 100, 100, false), nullptr);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    Log::SetEcho(true);
    EXPECT_TRUE(Log::Contains("Window: no display"));
}

}  // namespace
}  // namespace engine
