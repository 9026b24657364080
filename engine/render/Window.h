#pragma once
// The game's desktop window: owns the SDL window and its Painter, and turns SDL's events into
// InputEvents. The left mouse button and the first finger on a touch screen are the one pointer.
// Make, use and destroy it on the main thread.
#include <memory>
#include <string>
#include <vector>

#include "InputEvent.h"
#include "Math.h"
#include "Painter.h"

struct SDL_Window;

namespace engine {

class Window {
public:
    // Starts SDL's video and events on first use. Null, with the reason logged, when there is
    // no display (use Painter::CreateSoftware there).
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          bool resizable);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws into this window; valid as long as the window lives.
    Painter& GetPainter() { return *painter; }
    // The drawable size in pixels.
    Vector2 Size() const;

    // Everything that happened since the last call, in order.
    std::vector<InputEvent> PollEvents();

    void SetTitle(const std::string& title);
    // The screen saver stays off during play by default on desktops; the game decides.
    void SetScreenSaverEnabled(bool enabled);
    // Text input (an input field has focus) turns on TextInput events and the IME.
    void SetTextInputEnabled(bool enabled);

private:
    Window() = default;

    // Owned; destroyed after the painter, whose renderer draws into it.
    SDL_Window* window = nullptr;
    std::unique_ptr<Painter> painter;
    // The finger that is the pointer while it is down.
    long long fingerId = 0;
    bool fingerDown = false;
};

}  // namespace engine
