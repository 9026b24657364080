#pragma once
// The swept circles' query world as flat arrays: every grown solid's edges and corner circles,
// with a coarse grid of which solids each cell's paths may meet. A circle's path is cast straight
// against the few solids around it, with the very arithmetic of Box2D's edge and circle ray casts,
// instead of through its tree. Box2D's answer is the struck shape it meets last in its tree's
// order among those at the nearest fraction; where two shapes are struck at the same fraction, to
// rounding, only its tree knows that order, so the cast says so and the caller asks Box2D.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace engine {

class Collider2D;

class GrownShapes {
public:
    // Made again after every change of the query world (a solid moved, added, switched, gone).
    void Build(const b2World& query);

    struct Hit {
        const b2Fixture* fixture = nullptr;  // null: the path is clear
        Vector2 normal;                      // the outward normal at the hit
        float fraction = 1;
    };
    // Casts the path from `a` to `b` (`dir` its unit direction) against the solids that circles
    // of these filter bits touch, taking only surfaces faced from outside. False: a tie, which
    // only Box2D can settle.
    bool Cast(Vector2 a, Vector2 b, Vector2 dir, std::uint16_t category, std::uint16_t mask,
              Hit& hit) const;

private:
    struct Shape {
        bool edge;
        b2Transform xf;         // the grown solid's pose
        b2Vec2 v1, v2, normal;  // an edge, in the solid's frame, with Box2D's normal
        Vector2 outward;        // an edge's outer normal, in the world
        b2Vec2 centre;          // a circle, in the world
        float radius;
        const b2Fixture* fixture;
    };
    struct Solid {
        int first, count;
        const Collider2D* owner;
    };
    static constexpr float kCell = 0.5f;
    static constexpr int kMaxSide = 512;
    std::vector<Shape> shapes;
    std::vector<Solid> solids;
    float x0 = 0, y0 = 0;
    int columns = 0, rows = 0;
    std::vector<int> cellStart, cellSolids;
    std::vector<int> everySolid;              // cast when the world is too big to grid
    mutable std::vector<std::uint32_t> seen;  // the cast that last looked at each solid
    mutable std::uint32_t castNumber = 0;
};

}  // namespace engine
