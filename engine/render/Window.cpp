#include "Window.h"

#include <SDL.h>

#include "Log.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
}

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       bool resizable) {
    if (width <= 0 || height <= 0) {
        Log::Error("Window: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(std::string("Window: no display: ") + SDL_GetError());
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // Runs of draws of one texture (a volley's balls) go to the GPU together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer =
        SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        renderer = SDL_CreateRenderer(sdlWindow, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error(std::string("Window: cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(sdlWindow);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    window->window = sdlWindow;
    window->painter = Painter::ForRenderer(renderer);
    return window;
}

Window::~Window() {
    painter.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(kSubsystems);
}

Vector2 Window::Size() const {
    return painter->OutputSize();
}

std::vector<InputEvent> Window::PollEvents() {
    std::vector<InputEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = InputEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                out.type = InputEvent::Type::Resized;
                out.x = static_cast<float>(e.window.data1);
                out.y = static_cast<float>(e.window.data2);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive again as fingers below; SDL's mouse copies of them would
                // press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    continue;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                         : InputEvent::Type::PointerUp;
                out.x = static_cast<float>(e.button.x);
                out.y = static_cast<float>(e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.type = InputEvent::Type::PointerMove;
                out.x = static_cast<float>(e.motion.x);
                out.y = static_cast<float>(e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down is the pointer; others are ignored until it lifts.
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown) continue;
                    fingerDown = true;
                    fingerId = e.tfinger.fingerId;
                    out.type = InputEvent::Type::PointerDown;
                } else {
                    if (!fingerDown || e.tfinger.fingerId != fingerId) continue;
                    out.type = e.type == SDL_FINGERUP ? InputEvent::Type::PointerUp
                                                      : InputEvent::Type::PointerMove;
                    if (e.type == SDL_FINGERUP) fingerDown = false;
                }
                int w = 0, h = 0;
                SDL_GetWindowSize(window, &w, &h);
                out.x = e.tfinger.x * static_cast<float>(w);
                out.y = e.tfinger.y * static_cast<float>(h);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                out.type =
                    e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                const char* name = SDL_GetKeyName(e.key.keysym.sym);
                if (!name || !*name) name = SDL_GetScancodeName(e.key.keysym.scancode);
                out.key = name ? name : "";
                if (out.key.empty()) continue;
                out.repeat = e.key.repeat != 0;
                break;
            }
            case SDL_TEXTINPUT:
                out.type = InputEvent::Type::TextInput;
                out.text = e.text.text;
                break;
            default:
                continue;
        }
        events.push_back(std::move(out));
    }
    return events;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window, title.c_str());
}

void Window::SetScreenSaverEnabled(bool enabled) {
    if (enabled)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

void Window::SetTextInputEnabled(bool enabled) {
    if (enabled)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

}  // namespace engine
