/*
 * Renders part of a texture once into a new w by h target texture, so that later draws at that
 * size need no scaling. The renderer's target and draw colour are put back, so it can be called in
 * the middle of a frame.
 */
#include "render/sdl/ScaledCopy.h"

namespace engine::sdl {

TexturePtr MakeScaledCopy(SDL_Renderer* r, SDL_Texture* image, const SDL_Rect& src, int w, int h) {
    TexturePtr copy(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!copy) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(r);
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_GetRenderDrawColor(r, &dr, &dg, &db, &da);
    if (SDL_SetRenderTarget(r, copy.get()) != 0) return nullptr;
    // A new target's pixels are undefined until cleared.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, dr, dg, db, da);
    // Straight copy of colour and alpha; the image keeps the tint it was given for the draws
    // around this one.
    Uint8 cr = 255, cg = 255, cb = 255, ca = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(image, &cr, &cg, &cb);
    SDL_GetTextureAlphaMod(image, &ca);
    SDL_GetTextureBlendMode(image, &mode);
    SDL_SetTextureBlendMode(image, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(image, 255, 255, 255);
    SDL_SetTextureAlphaMod(image, 255);
    SDL_RenderCopy(r, image, &src, nullptr);
    SDL_SetTextureBlendMode(image, mode);
    SDL_SetTextureColorMod(image, cr, cg, cb);
    SDL_SetTextureAlphaMod(image, ca);
    SDL_SetRenderTarget(r, before);
    // The source was copied without blending; the copy itself must blend when it is drawn.
    SDL_SetTextureBlendMode(copy.get(), SDL_BLENDMODE_BLEND);
    return copy;
}

}  // namespace engine::sdl
