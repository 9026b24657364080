#pragma once
// Draws a frame: the main camera's background, the world renderers by sorting order, then every
// overlay (the UI canvas) on top.
#include <functional>
#include <memory>
#include <vector>

#include "render/RenderContext.h"

namespace engine {

class RenderModule {
public:
    explicit RenderModule(Painter& painter) : context(painter) {}
    void DrawFrame();
    RenderContext& Context() { return context; }
    // Drawn after the world, in registration order.
    static void AddOverlay(std::function<void(RenderContext&)> overlay);
    static void ClearOverlays();
    // Before the next frame any RenderModule draws, once its scale is known: makes what drawing
    // `sprite` scaled once at `worldSize` world units (a SpriteRenderer's size times its scale)
    // needs, so that a sprite first shown mid-game allocates nothing then; with `smallestScale`
    // below 1, at every whole-pixel size it passes through as its scale goes from that to 1 (a
    // squeeze). A scene asks for this as it is built; the sprite must live until that frame.
    // Asking twice alike queues it once.
    static void Prewarm(const Sprite* sprite, Vector2 worldSize, float smallestScale = 1);

private:
    RenderContext context;
    std::vector<class Renderer*> sorted;
};

}  // namespace engine
