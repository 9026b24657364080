#pragma once
// UTF-8 helpers for typed text: a password shows one '*' per character, Backspace removes one
// character, and the character limit counts characters, never bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The byte length of the well-formed character starting at `at`, or 0 if none starts there.
std::size_t Utf8CharLength(std::string_view s, std::size_t at);
// Characters in `s`; a malformed byte counts as one.
std::size_t Utf8Length(std::string_view s);
// Removes the last character (all of its bytes).
void Utf8PopBack(std::string& s);

}  // namespace engine
