#include "Window.h"

#include <SDL.h>

#include <algorithm>

#include "Log.h"

namespace engine {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

// Without a display SDL falls back to drivers that show nothing: a window there would run unseen
// for good. They serve only where SDL_VIDEODRIVER names them.
bool DriverShowsWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, else the variable
    std::string list = asked ? std::string(",") + asked + "," : "";
    for (char& c : list) c = static_cast<char>(SDL_tolower(c));
    if (list.find("," + name + ",") != std::string::npos) return true;
    Log::Error("Window: no display (SDL's only video driver is \"" + name +
               "\", which shows nothing)");
    return false;
}
// The OpenGL renderer string of the current context when it names one of Mesa's software
// drivers, else empty. Asked right after SDL made its OpenGL renderer, whose context is current.
std::string SoftwareGlDriver() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!getString || !context) return "";
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (!name) return "";
    std::string text(reinterpret_cast<const char*>(name));
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(SDL_tolower(c));
    for (const char* soft : {"llvmpipe", "softpipe", "swrast"})
        if (lower.find(soft) != std::string::npos) return text;
    return "";
}
}  // namespace

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       bool resizable, Drawing drawing) {
    if (width <= 0 || height <= 0) {
        Log::Error("Window: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Error(std::string("Window: no display: ") + SDL_GetError());
        return nullptr;
    }
    if (!DriverShowsWindows()) {
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // The window opens whole on the screen it opens on: a display smaller than the asked size
    // gets the same shape, scaled down to fit its usable area with a margin.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        float scale =
            std::min({1.f, 0.92f * static_cast<float>(usable.w) / static_cast<float>(width),
                      0.92f * static_cast<float>(usable.h) / static_cast<float>(height)});
        if (scale < 1.f) {
            width = std::max(64, static_cast<int>(static_cast<float>(width) * scale));
            height = std::max(64, static_cast<int>(static_cast<float>(height) * scale));
            Log::Info("Window: " + std::to_string(width) + "x" + std::to_string(height) +
                      " to fit a screen of " + std::to_string(usable.w) + "x" +
                      std::to_string(usable.h));
        }
    }
    Uint32 flags =
        SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* sdlWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                             SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!sdlWindow) {
        Log::Error(std::string("Window: cannot open a window: ") + SDL_GetError());
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // Runs of draws of one texture (a volley's balls) go to the GPU together.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = nullptr;
    bool software = drawing == Drawing::Software;
    if (!software) {
        renderer = SDL_CreateRenderer(sdlWindow, -1,
                                      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        std::string driver = renderer ? SoftwareGlDriver() : "";
        if (!renderer) {
            Log::Warning(std::string("Window: no accelerated renderer (") + SDL_GetError() +
                         "), drawing in software");
            software = true;
        } else if (drawing == Drawing::Auto && !driver.empty()) {
            Log::Info("Window: OpenGL draws in software here (" + driver +
                      "), so the window draws in software itself");
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
            software = true;
        }
    }
    if (software) {
        // SDL would otherwise show its own software frame through OpenGL, in software again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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
    window->painter = Painter::ForRenderer(renderer, software ? sdlWindow : nullptr);
    window->software = software;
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
    // Mouse positions come in window points; the game works in drawable pixels, which a high
    // density screen has more of.
    int pointsW = 0, pointsH = 0;
    SDL_GetWindowSize(window, &pointsW, &pointsH);
    Vector2 pixels = Size();
    float kx = pointsW > 0 ? pixels.x / static_cast<float>(pointsW) : 1.f;
    float ky = pointsH > 0 ? pixels.y / static_cast<float>(pointsH) : 1.f;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        InputEvent out;
        switch (e.type) {
            case SDL_QUIT:
                out.type = InputEvent::Type::Quit;
                break;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone: the next frame is drawn whatever it shows.
                if (e.window.event != SDL_WINDOWEVENT_MOVED) mustRedraw = true;
                if (e.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) continue;
                // In drawable pixels, the size the game draws at.
                out.type = InputEvent::Type::Resized;
                out.x = static_cast<float>(e.window.data1) * kx;
                out.y = static_cast<float>(e.window.data2) * ky;
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
                float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                out.type = InputEvent::Type::Wheel;
                out.x = static_cast<float>(e.wheel.x) * flip;
                out.y = static_cast<float>(e.wheel.y) * flip;
                if (out.x == 0 && out.y == 0) continue;
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // Touches arrive again as fingers below; SDL's mouse copies of them would
                // press twice.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    continue;
                out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown
                                                         : InputEvent::Type::PointerUp;
                out.x = static_cast<float>(e.button.x) * kx;
                out.y = static_cast<float>(e.button.y) * ky;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
                out.type = InputEvent::Type::PointerMove;
                out.x = static_cast<float>(e.motion.x) * kx;
                out.y = static_cast<float>(e.motion.y) * ky;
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
                out.x = e.tfinger.x * pixels.x;
                out.y = e.tfinger.y * pixels.y;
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
