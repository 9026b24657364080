#pragma once
// Our small rich-text markup: <color=#rrggbb> or <color=#rrggbbaa> ... </color> and
// <size=N> ... </size> (N in the same pixel units as the text), nested. Anything else that looks
// like a tag, and every malformed tag, is shown as typed; parsing never fails.
#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {

// A stretch of text drawn in one colour at one size. Newlines stay inside the text.
struct TextRun {
    std::string text;
    Color color;
    float size = 0;
    // True when a <color> tag chose the colour: its alpha is then the tag's alpha times the base
    // alpha, so fading the whole text still fades tagged words.
    bool colorTagged = false;

    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    // Splits `utf8` into runs, merging neighbours that look the same and dropping empty ones.
    // Text outside any tag uses `baseColor` and `baseSize`. A closing tag closes the innermost
    // open tag of its kind; a closing tag with none open is shown as typed; open tags left at the
    // end simply run to the end.
    static std::vector<TextRun> Parse(const std::string& utf8, Color baseColor, float baseSize);

    // The text as the player reads it: recognised tags removed, everything else kept.
    static std::string Strip(const std::string& utf8);

    // Sizes in <size=N> outside this range are treated as malformed.
    static constexpr float kMaxSize = 1000.f;
};

}  // namespace engine
