#pragma once
// The result screen's own pictures, drawn in code in the field's style: the new-best ribbon, the
// light rays behind it, the level medal and the soft glow behind the score card.
#include "Sprite.h"

namespace ProgressArt {
// A gold ribbon with folded tails, 640 x 200; the caption is a label laid over it.
const engine::Sprite* Ribbon();
// White rays fanning out from the centre, fading outward; tint and spin it.
const engine::Sprite* Rays();
// A round medal with a rim and a star band, for the level figure.
const engine::Sprite* LevelMedal();
// A ring for framing round pictures; tint it.
const engine::Sprite* Ring();
// A closed padlock, white; tint it. The badge of what is not owned yet.
const engine::Sprite* Lock();
// A large soft white glow for backdrops; tint it.
const engine::Sprite* Haze();
}  // namespace ProgressArt
