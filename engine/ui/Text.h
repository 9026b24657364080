#pragma once
// A label drawn inside its rect with rich text (<color=#rrggbb>, <size=N> in canvas units).
// Text does not catch the pointer unless told to, so a button's label never steals its click.
// Text is drawn upright whatever the rotation; it overflows its rect rather than being cut.
#include <string>

#include "ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text();

    void Draw(const DrawArgs& args) override;
    void Fields(FieldVisitor& v) override;

    std::string text;
    float fontSize = 48;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Break lines between words to stay inside the rect's width.
    bool wrap = false;
    // Off for what the player typed: a '<' then shows as typed instead of starting a tag.
    bool richText = true;

private:
    // The text as handed to the painter: <size> tags in pixels, or tags defused. Rebuilt only
    // when the text or the scale changes, so steady frames do not allocate.
    const std::string& Prepared(float pixelsPerUnit);
    std::string prepared, preparedFrom;
    float preparedScale = -1;
    bool preparedRich = true;
};

}  // namespace engine
