#pragma once
// A late-game field without the game around it, for the physics floor: the play scene's four
// walls, six full rows of bricks where the game puts them, and balls scattered over the open part
// below the rows at the game's speed. Seeded, so every build measures the same field.
#include <cstdint>
#include <vector>

#include "PlayFieldRig.h"
#include "core/Math.h"

struct FieldBox {
    engine::Vector2 centre, size;
    bool brick = false;
};

struct FieldLayout {
    std::vector<FieldBox> boxes;  // the walls first, then the bricks row by row
    std::vector<BallState> balls;
};

FieldLayout MakeFieldLayout(int balls, std::uint32_t seed);
