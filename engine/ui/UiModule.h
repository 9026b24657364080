#pragma once
// Routes the pointer into the UI and draws the canvases. Install it right after the InputModule:
// its OnInput hands this frame's pointer actions to the topmost raycast-target graphic, and typed
// text and keys to the focused InputField; its render overlay draws every active canvas over the
// world.
//
// Draw order, and so hit order backwards: canvases by sortingOrder (ties in creation order),
// inside a canvas parents before children and siblings in order. A press goes to the first
// component, on the hit object or up its parents, that implements each pointer interface; the
// drag and the release go to those same components wherever the pointer is by then, and a
// click goes to the click handler when the release happens over it again.
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"

namespace engine {

class Canvas;
class GameObject;
class RenderContext;

class UiModule : public EngineModule {
public:
    UiModule();
    ~UiModule() override;
    // Adds the module to `engine` and the canvas overlay to the RenderModule.
    static void Install(Engine& engine);
    static UiModule* Instance() { return instance; }

    void OnInput() override;
    // Draws every active canvas of the current engine (the overlay calls it each drawn frame).
    void Draw(RenderContext& context);
    // The object of the topmost raycast-target graphic under a screen point, or null.
    static GameObject* RaycastTop(Vector2 screen);

private:
    struct Press;
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void EndPress(Vector2 position, bool allowClick);

    static UiModule* instance;
    Engine* owner = nullptr;
    std::shared_ptr<char> alive = std::make_shared<char>();  // lets the overlay outlive us safely
    std::unique_ptr<Press> press;
    std::vector<Canvas*> canvases;  // reused each walk
};

}  // namespace engine
