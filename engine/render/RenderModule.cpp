#include "RenderModule.h"

#include <algorithm>

#include "Camera.h"
#include "GameObject.h"
#include "Renderer.h"
#include "Screen.h"

namespace engine {

namespace {
std::vector<std::function<void(RenderContext&)>>& Overlays() {
    static std::vector<std::function<void(RenderContext&)>> o;
    return o;
}
}  // namespace

void RenderModule::AddOverlay(std::function<void(RenderContext&)> overlay) {
    Overlays().push_back(std::move(overlay));
}
void RenderModule::ClearOverlays() {
    Overlays().clear();
}

void RenderModule::DrawFrame() {
    Vector2 out = context.painter.OutputSize();
    context.screenSize = out;
    Camera* cam = Camera::main();
    if (cam) {
        context.cameraPosition = cam->transform().position().xy();
        context.pixelsPerUnit = cam->orthographicSize > 0 ? out.y / (2 * cam->orthographicSize) : 1;
        context.painter.Clear(cam->backgroundColor);
    } else {
        context.painter.Clear({0, 0, 0, 1});
    }
    sorted = Renderer::All();
    // The enable order breaks ties, so a plain sort is stable enough and needs no buffer.
    std::sort(sorted.begin(), sorted.end(), [](Renderer* a, Renderer* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial < b->enableSerial;
    });
    if (cam)
        for (Renderer* r : sorted)
            if (r->enabled && r->IsAlive() && r->gameObject->activeInHierarchy()) r->Draw(context);
    for (auto& o : Overlays()) o(context);
}

}  // namespace engine
