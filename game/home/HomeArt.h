#pragma once
// The home screen's own pictures, drawn in code in the field's style.
#include "render/Sprite.h"

namespace HomeArt {
// The picture of profile icon `number` (a number that names no icon shows icon 0).
const engine::Sprite* ProfileIcon(int number);
// A white person glyph (head and shoulders) for the profile button; tint it.
const engine::Sprite* Person();
// A white pencil glyph for renaming; tint it.
const engine::Sprite* Pencil();
// A ring for framing round pictures; tint it.
const engine::Sprite* Ring();
// `source` stretched to `size` (whole pixels) and turned by `degrees` counter-clockwise, on a
// picture just large enough to hold it: drawn upright, it costs a plain copy where a turned
// picture is turned afresh on every frame it is drawn.
const engine::Sprite* Tilted(const engine::Sprite* source, engine::Vector2 size, float degrees);
// The size of the picture Tilted makes.
engine::Vector2 TiltedSize(engine::Vector2 size, float degrees);
}  // namespace HomeArt
