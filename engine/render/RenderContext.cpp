#include "render/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

void RenderContext::PrewarmScaledOnce(const Sprite* sprite, Vector2 worldSize,
                                      float smallestScale) {
    TextureId tex = TextureFor(sprite);
    if (!tex) return;
    const Vector2 px = worldSize * pixelsPerUnit;
    // Every scale at which either whole side changes, then one size between each two of them:
    // the sizes drawn as the scale sweeps from the smallest to 1.
    std::vector<float> steps{smallestScale, 1};
    for (float side : {px.x, px.y})
        for (float k = std::ceil(side * smallestScale - 0.5f);
             k + 0.5f < side && steps.size() <= kMostPrewarmed; ++k)
            if (side > 0 && (k + 0.5f) / side > smallestScale) steps.push_back((k + 0.5f) / side);
    std::sort(steps.begin(), steps.end());
    painter.PrewarmScaledOnce(tex, px);
    // A deep squeeze of a large picture would pass more sizes than the painter keeps.
    if (steps.size() > kMostPrewarmed) return;
    painter.PrewarmScaledOnce(tex, px * smallestScale);
    for (size_t i = 1; i < steps.size(); ++i)
        painter.PrewarmScaledOnce(tex, px * ((steps[i - 1] + steps[i]) * 0.5f));
}

void RenderContext::FillFrame(Color color) {
    bool fitted = screenOrigin != Vector2{} || (frameSize != screenSize && frameSize != Vector2{});
    if (fitted) painter.ClearViewport();
    Vector2 size = frameSize == Vector2{} ? screenSize : frameSize;
    painter.FillRect(size * 0.5f, size, color);
    if (fitted) painter.SetViewport(screenOrigin, screenSize);
}

}  // namespace engine
