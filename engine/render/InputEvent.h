#pragma once
// One thing the player did, as the window reports it, in plain data for the input layer.
#include <string>

namespace engine {

struct InputEvent {
    enum class Type {
        Quit,
        PointerDown,
        PointerMove,
        PointerUp,
        KeyDown,
        KeyUp,
        TextInput,
        Resized,
        Wheel
    };

    Type type = Type::Quit;
    // Pointer position in window pixels (origin top left); for Resized, the new width and height;
    // for Wheel, the notches turned (y away from the player positive).
    float x = 0, y = 0;
    // For keys: the key's name as SDL spells it ("Escape", "Return", "Backspace", "Space",
    // "Left", "A" ... letters in upper case).
    std::string key;
    // For KeyDown: held down and repeating.
    bool repeat = false;
    // For TextInput: the typed text, UTF-8.
    std::string text;
};

}  // namespace engine
