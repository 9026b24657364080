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
    // How the window draws: on the GPU through SDL's accelerated renderer, or in software into
    // the window's own surface, as headless frames are drawn. Auto takes the GPU, unless its
    // OpenGL driver is itself a software one (Mesa's llvmpipe or softpipe, where a machine has
    // no GPU): drawing in software directly then costs a fraction of the CPU.
    enum class Drawing { Auto, Gpu, Software };

    // Starts SDL's video and events on first use. Null, with the reason logged, when there is
    // no display (use Painter::CreateSoftware there).
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          bool resizable, Drawing drawing = Drawing::Auto);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Draws into this window; valid as long as the window lives.
    Painter& GetPainter() { return *painter; }
    // The drawable size in pixels.
    Vector2 Size() const;
    // "gpu" or "software": how this window draws.
    const char* DrawingName() const { return software ? "software" : "gpu"; }

    // Everything that happened since the last call, in order.
    std::vector<InputEvent> PollEvents();

    // True once after the window was shown, exposed, resized or otherwise disturbed: what is on
    // screen may no longer be the last frame presented, so a still frame must be drawn again.
    bool TakeMustRedraw() {
        bool was = mustRedraw;
        mustRedraw = false;
        return was;
    }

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
    bool software = false;
    bool mustRedraw = true;
};

}  // namespace engine
