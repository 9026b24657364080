#pragma once
// The home screen's own pictures, drawn in code in the field's style.
#include "Sprite.h"

namespace HomeArt {
// The picture of profile icon `number` (a number that names no icon shows icon 0).
const engine::Sprite* ProfileIcon(int number);
// A white person glyph (head and shoulders) for the profile button; tint it.
const engine::Sprite* Person();
// A white pencil glyph for renaming; tint it.
const engine::Sprite* Pencil();
// A ring for framing round pictures; tint it.
const engine::Sprite* Ring();
}  // namespace HomeArt
