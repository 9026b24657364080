#pragma once
// The play field's templates: row, brick, pickup, effects, combo badge, rocket and one ball per
// skin. Built once and kept for the run; their addresses key the pools.
#include <vector>

#include "core/Template.h"

namespace PlayTemplates {
const engine::Template* Row();
const engine::Template* Brick();
const engine::Template* Pickup();
const engine::Template* FxBlockHit();
const engine::Template* FxBlockBoom();
const engine::Template* FxBallGet();
const engine::Template* Combo();
const engine::Template* Rocket();
const engine::Template* Ball(int skin);
}  // namespace PlayTemplates
