/*
 * Keeps the input state of the current frame and fills it from a queue. What Queue adds stays
 * invisible to the getters until InputModule::OnInput calls BeginFrame, which swaps the queue into
 * the frame's list and applies it in order. Held buttons and keys carry over between frames, while
 * downs, ups, scroll and text start empty in each.
 */
#include "input/Input.h"

#include "input/Screen.h"
#include "input/ScreenFit.h"

namespace engine {

int Screen::width = 1080;
int Screen::height = 1920;
bool Screen::neverSleep = false;
bool Input::multiTouchEnabled = true;

namespace {
struct InputState {
    std::vector<PointerAction> queue, frame;
    bool held = false, down = false, up = false;
    Vector2 position, scroll;
    std::set<std::string> keys, keysDown, keysUp;
    std::string text;
    bool keysCaptured = false;
    bool paused = false, pausePending = false;
};
InputState& S() {
    static InputState s;
    return s;
}
// Kept outside InputState, so Reset does not unregister it.
Input::Listener* listener = nullptr;
}  // namespace

bool Input::GetMouseButton(int button) {
    return button == 0 && S().held;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vector2 Input::mousePosition() {
    return S().position;
}
bool Input::GetKey(const std::string& name) {
    return !S().keysCaptured && S().keys.count(name) > 0;
}
bool Input::GetKeyDown(const std::string& name) {
    return !S().keysCaptured && S().keysDown.count(name) > 0;
}
bool Input::GetKeyUp(const std::string& name) {
    return !S().keysCaptured && S().keysUp.count(name) > 0;
}
// Only masks the getters: BeginFrame goes on updating the key sets, so a key released during the
// capture does not read as held afterwards.
void Input::CaptureKeys(bool captured) {
    S().keysCaptured = captured;
}
bool Input::KeysCaptured() {
    return S().keysCaptured;
}
Vector2 Input::mouseScrollDelta() {
    if (S().keysCaptured) return {};
    return S().scroll;
}
void Input::SetListener(Listener* l) {
    listener = l;
}
const std::string& Input::inputString() {
    return S().text;
}
bool Input::ApplicationPaused() {
    return S().paused;
}
void Input::QueueApplicationPause() {
    S().pausePending = true;
}
// The listener is told first, because the action is moved from on the next line; it sees window
// pixels.
void Input::Queue(PointerAction action) {
    if (listener) listener->Queued(action);
    S().queue.push_back(std::move(action));
}
const std::vector<PointerAction>& Input::FrameActions() {
    return S().frame;
}
void Input::Reset() {
    S() = InputState{};
}

void Input::BeginFrame() {
    if (listener) listener->FrameStarted();
    InputState& s = S();
    s.down = s.up = false;
    s.paused = s.pausePending;
    s.pausePending = false;
    s.scroll = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.text.clear();
    s.frame.clear();
    // The frame's list was just cleared, so the swap also leaves the queue empty for the next
    // frame.
    s.frame.swap(s.queue);
    for (PointerAction& a : s.frame) {
        // A wheel action keeps notches in `position`, so it must not be mapped: with an offset of
        // 100, one notch would become -99.
        if (a.kind == PointerAction::Kind::Down || a.kind == PointerAction::Kind::Move ||
            a.kind == PointerAction::Kind::Up)
            a.position = ScreenFit::WindowToScreen(a.position);
        switch (a.kind) {
            case PointerAction::Kind::Down:
                // A press and release queued for the same frame leave both `down` and `up` set and
                // `held` false, so a quick tap is not lost.
                s.held = s.down = true;
                s.position = a.position;
                break;
            case PointerAction::Kind::Move:
                s.position = a.position;
                break;
            case PointerAction::Kind::Up:
                s.held = false;
                s.up = true;
                s.position = a.position;
                break;
            case PointerAction::Kind::KeyDown:
                // insert reports false for a key already held, so repeated KeyDown actions do not
                // count as new presses. Likewise, a KeyUp for a key not held is ignored.
                if (s.keys.insert(a.key).second) s.keysDown.insert(a.key);
                break;
            case PointerAction::Kind::KeyUp:
                if (s.keys.erase(a.key)) s.keysUp.insert(a.key);
                break;
            case PointerAction::Kind::Text:
                s.text += a.key;
                break;
            case PointerAction::Kind::Wheel:
                s.scroll = s.scroll + a.position;
                break;
        }
    }
}

void InputModule::Install(Engine& engine) {
    engine.AddModule(std::make_unique<InputModule>());
}
void InputModule::OnInput() {
    Input::BeginFrame();
}

}  // namespace engine
