#include "render/RenderContext.h"

namespace engine {

TextureId RenderContext::TextureFor(const Sprite* sprite) {
    if (!sprite || sprite->image.Empty()) return 0;
    // Sprites come in runs of one (a volley's balls, a row's shadows).
    if (sprite == lastSprite) return lastTexture;
    auto it = textures.find(sprite);
    TextureId id = it != textures.end() ? it->second : 0;
    if (it == textures.end()) {
        id = painter.CreateTexture(sprite->image);
        textures.emplace(sprite, id);
    }
    lastSprite = sprite;
    lastTexture = id;
    return id;
}

void RenderContext::FillFrame(Color color) {
    bool fitted = screenOrigin != Vector2{} || (frameSize != screenSize && frameSize != Vector2{});
    if (fitted) painter.ClearViewport();
    Vector2 size = frameSize == Vector2{} ? screenSize : frameSize;
    painter.FillRect(size * 0.5f, size, color);
    if (fitted) painter.SetViewport(screenOrigin, screenSize);
}

}  // namespace engine
