#include "RenderContext.h"

namespace engine {

TextureId RenderContext::TextureFor(const Sprite* sprite) {
    if (!sprite || sprite->image.Empty()) return 0;
    auto it = textures.find(sprite);
    if (it != textures.end()) return it->second;
    TextureId id = painter.CreateTexture(sprite->image);
    textures.emplace(sprite, id);
    return id;
}

}  // namespace engine
