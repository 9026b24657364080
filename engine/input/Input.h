#pragma once
// Pointer and key state for the frame. The window app or the headless driver queues what the
// player did; the input module applies it at the start of each frame, so every component in the
// frame sees the same state. Positions are in pixels with the origin at the top left: window
// pixels when queued, mapped through the ScreenFit to the game's screen when the frame applies
// them.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"

namespace engine {

struct PointerAction {
    enum class Kind { Down, Move, Up, KeyDown, KeyUp, Text, Wheel } kind;
    Vector2 position;  // Wheel: notches turned, y away from the player positive
    std::string key;   // key name ("Escape") or typed text
};

class Input {
public:
    // The pointer (the mouse's left button or one finger).
    static bool GetMouseButton(int button = 0);
    static bool GetMouseButtonDown(int button = 0);
    static bool GetMouseButtonUp(int button = 0);
    static Vector2 mousePosition();
    // Keys by name: held, went down this frame, went up this frame.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    // A full-screen overlay (an advertisement) takes the keys while it is up, as it would on a
    // phone: meanwhile no key reads as held, down or up and the wheel reads as still, so nothing
    // under it pauses, aims or fires. The pointer is left alone; the overlay's backdrop takes it.
    static void CaptureKeys(bool captured);
    static bool KeysCaptured();
    // Mouse-wheel notches turned this frame (y away from the player positive).
    static Vector2 mouseScrollDelta();
    // Text typed this frame.
    static const std::string& inputString();
    static bool multiTouchEnabled;

    // The app was sent to the background (a hidden browser tab): true for one frame, the first
    // after it is queued, which for a hidden tab is the first once it is back in front.
    static bool ApplicationPaused();
    static void QueueApplicationPause();

    // Queues an action for the next frame.
    static void Queue(PointerAction action);
    // The pointer actions applied at the start of this frame, in order (the UI routes them).
    static const std::vector<PointerAction>& FrameActions();
    static void Reset();

    // Sees every action as it is queued and the start of every frame (a replay recorder).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void Queued(const PointerAction& action) = 0;
        virtual void FrameStarted() = 0;
    };
    // Not owned; null stops listening. The listener must outlive its registration.
    static void SetListener(Listener* listener);

private:
    friend class InputModule;
    static void BeginFrame();
};

// Applies the queued actions at the start of each frame.
class InputModule : public EngineModule {
public:
    static void Install(Engine& engine);
    void OnInput() override;
};

}  // namespace engine
