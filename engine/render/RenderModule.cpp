/*
 * Draws one frame: it fits the game's screen into the output, sets up the camera's view, makes the
 * requested scaled sprites, then draws the renderers in order and the overlays on top. Prewarm
 * requests and overlays wait in function-local statics that DrawFrame reads, so both can be
 * registered before any frame is drawn. Requests are used up by the first frame with a camera,
 * while overlays stay until cleared.
 */
#include "render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "input/Screen.h"
#include "input/ScreenFit.h"
#include "render/Camera.h"
#include "render/Renderer.h"

namespace engine {

namespace {
std::vector<std::function<void(RenderContext&)>>& Overlays() {
    static std::vector<std::function<void(RenderContext&)>> o;
    return o;
}
struct Warm {
    const Sprite* sprite;
    Vector2 worldSize;
    float smallestScale;
    bool operator==(const Warm&) const = default;
};
std::vector<Warm>& ToWarm() {
    static std::vector<Warm> w;
    return w;
}
}  // namespace

void RenderModule::Prewarm(const Sprite* sprite, Vector2 worldSize, float smallestScale) {
    // The finite test is needed for NaN, which would pass both comparisons.
    if (!std::isfinite(smallestScale) || smallestScale <= 0 || smallestScale > 1)
        smallestScale = 1;
    if (!sprite) return;
    Warm w{sprite, worldSize, smallestScale};
    if (std::find(ToWarm().begin(), ToWarm().end(), w) == ToWarm().end()) ToWarm().push_back(w);
}

void RenderModule::AddOverlay(std::function<void(RenderContext&)> overlay) {
    Overlays().push_back(std::move(overlay));
}
void RenderModule::ClearOverlays() {
    Overlays().clear();
}

void RenderModule::DrawFrame() {
    // The game's screen is the fit's share of the window, in this frame's pixels (a screenshot
    // may be drawn at another size than the window); the bars around it show the backdrop.
    Vector2 out = context.painter.OutputSize();
    // Output pixels per window pixel: a window 800 wide drawn at 1600 gives 2, so an offset of 50
    // becomes 100.
    float sx = out.x / static_cast<float>(ScreenFit::windowWidth());
    float sy = out.y / static_cast<float>(ScreenFit::windowHeight());
    Vector2 topLeft{std::round(ScreenFit::offset().x * sx), std::round(ScreenFit::offset().y * sy)};
    Vector2 size{std::round(static_cast<float>(Screen::width) * sx),
                 std::round(static_cast<float>(Screen::height) * sy)};
    bool fitted = topLeft != Vector2{} || size != out;
    context.screenSize = size;
    context.screenOrigin = topLeft;
    context.frameSize = out;
    Camera* cam = Camera::main();
    context.painter.Clear(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
    if (fitted) context.painter.SetViewport(topLeft, size);
    if (cam) {
        context.cameraPosition = cam->transform().position().xy();
        // orthographicSize is half the visible height: 5 on a screen 1000 pixels high gives 100
        // pixels per unit.
        context.pixelsPerUnit =
            cam->orthographicSize > 0 ? size.y / (2 * cam->orthographicSize) : 1;
        // Has to follow the line above, as the copies are sized with pixelsPerUnit. Without a
        // camera the requests stay queued.
        for (const Warm& w : ToWarm()) context.PrewarmScaledOnce(w.sprite, w.worldSize, w.smallestScale);
        ToWarm().clear();
    }
    // A copy: a renderer's Draw may enable or disable another.
    sorted = Renderer::InOrder();
    if (cam)
        for (Renderer* r : sorted)
            if (r->enabled && r->IsAlive() && r->gameObject->activeInHierarchy()) r->Draw(context);
    // Overlays run even without a camera, and still inside the game's viewport.
    for (auto& o : Overlays()) o(context);
    if (fitted) context.painter.ClearViewport();
}

}  // namespace engine
