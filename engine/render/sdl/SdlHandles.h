#pragma once
// Owning handles for the SDL objects of the drawing layer. Private to engine_render: only its .cpp
// files include this, so SDL never reaches the public headers.
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace engine::sdl {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, RendererDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, TextureDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Holds one reference on SDL_ttf for as long as it lives; fonts must be closed before it goes,
// so declare it before (destroyed after) anything that owns a font.
class TtfLibrary {
public:
    TtfLibrary() : ok(TTF_Init() == 0) {}
    ~TtfLibrary() {
        if (ok) TTF_Quit();
    }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    bool Ok() const { return ok; }

private:
    bool ok;
};

inline SDL_Color ToSdlColor(float r, float g, float b, float a) {
    auto byte = [](float v) {
        v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
        return static_cast<Uint8>(v * 255.f + 0.5f);
    };
    return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace engine::sdl
