#pragma once
// What a renderer needs to draw itself: the painter, the camera's view and the textures of the
// sprites, uploaded to the painter on first use.
#include <unordered_map>

#include "core/Math.h"
#include "render/Painter.h"
#include "render/Sprite.h"

namespace engine {

class RenderContext {
public:
    explicit RenderContext(Painter& p) : painter(p) {}
    Painter& painter;
    Vector2 screenSize;
    // Where the game's screen sits in the whole frame (the window, bars included), and the
    // frame's size; the painter's origin is already at screenOrigin while a frame is drawn.
    Vector2 screenOrigin;
    Vector2 frameSize;
    Vector2 cameraPosition;
    float pixelsPerUnit = 100;  // screen pixels per world unit

    Vector2 WorldToScreen(Vector2 w) const {
        return {(w.x - cameraPosition.x) * pixelsPerUnit + screenSize.x * 0.5f,
                screenSize.y * 0.5f - (w.y - cameraPosition.y) * pixelsPerUnit};
    }
    TextureId TextureFor(const Sprite* sprite);
    // Uploads the sprite and makes its copies at `worldSize` world units at this frame's scale,
    // scaled by `smallestScale` to 1, as a SpriteRenderer drawing it scaled once would (see
    // RenderModule::Prewarm).
    void PrewarmScaledOnce(const Sprite* sprite, Vector2 worldSize, float smallestScale = 1);
    // Fills the whole frame, bars included, and goes back to the game's screen (a dim behind a
    // popup, a scene fade: they cover the window, not only the game's part of it).
    void FillFrame(Color color);

private:
    static constexpr size_t kMostPrewarmed = 32;
    std::unordered_map<const Sprite*, TextureId> textures;
    const Sprite* lastSprite = nullptr;
    TextureId lastTexture = 0;
};

}  // namespace engine
