#pragma once
// A coarse grid over a static world that says where no shape can be: a cell is marked when the
// box around any enabled shape reaches into it. A path whose box lies in unmarked cells can only
// miss every shape, so a swept circle crossing open field never casts at all. Rebuilt whenever
// the world's shapes move, appear or switch on; a shape that goes away only leaves its cells
// marked until then, which costs a cast and never misses a hit.
#include <cstdint>
#include <functional>
#include <vector>

#include "Math.h"

class b2World;
class b2Fixture;

namespace engine {

class SolidGrid {
public:
    void Build(const b2World& world);
    // Only the shapes `keep` takes (the ones a circle of one kind could touch).
    void Build(const b2World& world, const std::function<bool(const b2Fixture&)>& keep);
    // False only where a path from `a` to `b` can touch no shape.
    bool MayHit(Vector2 a, Vector2 b) const;

private:
    void BuildOf(const b2World& world, const std::function<bool(const b2Fixture&)>* keep);
    static constexpr float kCell = 0.25f;    // world units
    static constexpr float kMargin = 0.01f;  // round shapes' boxes out by this
    static constexpr int kMaxSide = 1024;    // cells; a bigger world is not gridded
    float x0 = 0, y0 = 0;
    int columns = 0, rows = 0;
    std::vector<std::uint8_t> marked;
};

}  // namespace engine
