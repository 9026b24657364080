/*
 * Drains the window's pending events and passes each on by its type. Pointer, key, wheel and text
 * events join Input's queue in the order they were polled, while a quit, a resize and the F3
 * toggle act at once on the engine, ScreenFit and the counter.
 */
#include "WindowEvents.h"

#include "input/Input.h"
#include "input/ScreenFit.h"

using namespace engine;

void ForwardEvents(Window& window, Engine& engine, FrameCounter& counter) {
    for (const InputEvent& e : window.PollEvents()) {
        switch (e.type) {
            case InputEvent::Type::Quit:
                engine.Quit();
                break;
            case InputEvent::Type::PointerDown:
                Input::Queue({PointerAction::Kind::Down, {e.x, e.y}, {}});
                break;
            case InputEvent::Type::PointerMove:
                Input::Queue({PointerAction::Kind::Move, {e.x, e.y}, {}});
                break;
            case InputEvent::Type::PointerUp:
                Input::Queue({PointerAction::Kind::Up, {e.x, e.y}, {}});
                break;
            case InputEvent::Type::KeyDown:
                // Repeats of a held key are dropped, for F3 too: one long press toggles the
                // counter once, and the game gets a single KeyDown.
                if (e.key == "F3") {
                    if (!e.repeat) counter.Toggle();
                } else if (!e.repeat) {
                    Input::Queue({PointerAction::Kind::KeyDown, {}, e.key});
                }
                break;
            case InputEvent::Type::KeyUp:
                // The release of F3 is held back as well, or the game would see a key go up that
                // never went down.
                if (e.key != "F3") Input::Queue({PointerAction::Kind::KeyUp, {}, e.key});
                break;
            case InputEvent::Type::Wheel:
                Input::Queue({PointerAction::Kind::Wheel, {e.x, e.y}, {}});
                break;
            case InputEvent::Type::TextInput:
                Input::Queue({PointerAction::Kind::Text, {}, e.text});
                break;
            case InputEvent::Type::Resized:
                ScreenFit::SetWindowSize(static_cast<int>(e.x), static_cast<int>(e.y));
                break;
        }
    }
}
