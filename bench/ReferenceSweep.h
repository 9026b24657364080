#pragma once
// The floor that the swept balls' physics is measured against: the same rules (exact reflection,
// kept speed, the minimum angle, the seam rule, a skin short of every hit, a cap on hits a step)
// as a plain loop over arrays, for a field that never moves. Each ball's path is tested against
// the boxes grown by the ball's radius (edges pushed out, a circle on each corner) with the same
// arithmetic as Box2D's edge and circle ray casts, so that it follows the same paths bit for bit
// and the two can be held to the same hit counts.
#include <box2d/box2d.h>

#include <vector>

#include "FieldLayout.h"

class ReferenceSweep {
public:
    ReferenceSweep(const FieldLayout& field, float radius, float minBounceDegrees,
                   int maxHitsPerStep);

    void Step(float dt);
    // Puts every ball back at its start with its start velocity.
    void Rewind();
    // Hits by box, in the field's order, since the last ClearHits.
    const std::vector<long>& Hits() const { return hits; }
    void ClearHits();
    // Casts since the last ClearHits that struck two shapes at once (an edge and the corner
    // circle at its end, say). Which one counts is Box2D's order, so each may give the swept
    // path one hit more or less than this loop.
    long Ties() const { return ties; }
    std::vector<BallState> Balls() const;

private:
    struct Face {
        engine::Vector2 normal, beyond;
        int neighbour = -1;  // the box whose face carries this one on across a narrow gap
    };
    struct Corner {
        b2Vec2 local;  // the box's vertex
        engine::Vector2 world;
        Face faces[2];  // the face ending at the corner, then the one starting there
    };
    struct Box {
        b2Transform xf;
        // Grown edges in the box's frame: ends, Box2D's normal, and the outward normal.
        b2Vec2 v1[4], v2[4], normal[4];
        engine::Vector2 outward[4];
        b2Vec2 centre[4];  // corner circles, in the world
        Corner corners[4];
    };
    struct Hit {
        int box = -1, corner = -1;  // corner -1: a face
        float fraction = 1;
        engine::Vector2 normal;
        bool tie = false;  // another shape struck at the same fraction, to rounding
    };
    Hit Cast(engine::Vector2 from, engine::Vector2 to, engine::Vector2 dir) const;
    // The boxes whose cells the square around `p` reaches, `half` out each way. A cell lists every
    // box that comes within a radius of it (and a margin), so the cell of a ball's centre names
    // every box the ball could touch.
    int Near(engine::Vector2 p, float half, int* out, int most) const;
    // How deep a ball at p sinks into box b, and the way out; one within half a skin of a face
    // counts as sunk by a hair, so that its next cast starts clear.
    bool Penetration(int b, engine::Vector2 p, float& depth, engine::Vector2& out) const;
    void PushOut(engine::Vector2& p) const;
    bool Sunk(engine::Vector2 p) const;
    void FindSeams();

    float r, minBounce;
    int maxHits;
    std::vector<Box> boxes;
    std::vector<b2PolygonShape> polygons;
    std::vector<long> hits;
    long ties = 0;
    // Plain arrays of the balls' state, and where they started.
    std::vector<float> x, y, vx, vy, speed;
    std::vector<float> lowestVy;      // the least vertical speed a bounce may leave with
    std::vector<unsigned char> sunk;  // ended the last step within a skin of a face
    std::vector<BallState> start;
    // A coarse grid of which boxes each cell's paths may meet.
    float gx0 = 0, gy0 = 0;
    int columns = 0, rows = 0;
    std::vector<int> cellStart, cellBoxes;
};
