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

private:
    RenderContext context;
    std::vector<class Renderer*> sorted;
};

}  // namespace engine
