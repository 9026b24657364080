#pragma once
// A copy of part of a texture at another size, made once by drawing it into a target texture,
// filtered as a stretched draw would be. Drawn pixel for pixel afterwards, it costs a plain copy
// instead of a stretch (which, blended, also allocates inside SDL's software renderer). Private to
// engine_render.
#include "render/sdl/SdlHandles.h"

namespace engine::sdl {

// Null when the renderer cannot make target textures. The image keeps its blend mode, tint and
// alpha; the renderer keeps its target and draw colour.
TexturePtr MakeScaledCopy(SDL_Renderer* renderer, SDL_Texture* image, const SDL_Rect& src, int w,
                          int h);

}  // namespace engine::sdl
