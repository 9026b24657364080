#include "render/RenderContext.h"

namespace engine {

TextureId RenderContext::TextureFor(const Sprite* sprite) {
    if (!sprite || sprite->image.Empty()) return 0;
    auto it = textures.find(sprite);
    if (it != textures.end()) return it->second;
    TextureId id = painter.CreateTexture(sprite->image);
    textures.emplace(sprite, id);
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
