#pragma once
// The same field in a bare engine scene, nothing of the game in it: the boxes as box colliders,
// each counting the hits it takes, and the balls as swept circles, stepped by the scene's physics
// (moves, contacts and their delivery). Owns its engine: one rig (or other engine) at a time.
#include <memory>
#include <vector>

#include "FieldLayout.h"
#include "core/Engine.h"

namespace engine {
class SweptCircle2D;
class PhysicsWorld;
}  // namespace engine

class SweptField {
public:
    SweptField(const FieldLayout& field, float radius, float minBounceDegrees);
    ~SweptField();

    void Step(float dt);
    void Rewind();
    const std::vector<long>& Hits() const { return hits; }
    void ClearHits();
    std::vector<BallState> Balls() const;

private:
    std::unique_ptr<engine::Engine> engine;
    engine::PhysicsWorld* physics = nullptr;
    std::vector<engine::SweptCircle2D*> balls;
    std::vector<BallState> start;
    std::vector<long> hits;
};
