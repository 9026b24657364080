#pragma once
// The play field's bodies in a plain Box2D world with nothing of the engine around them: the four
// walls, the bricks as static boxes and the balls as dynamic circles with the game's shape
// settings and filtering (balls never touch balls). Stepping it is the floor that the play
// field's cost is measured against.
#include <box2d/box2d.h>

#include <vector>

#include "PlayFieldRig.h"

class BareBox2DField {
public:
    BareBox2DField(const std::vector<engine::Vector2>& bricks, const std::vector<BallState>& balls);

    // One fixed step of 0.02 s with the engine's iteration counts.
    void Step();
    // Fifty steps: one simulated second.
    void Second();
    // Puts every ball back at its start, with its start velocity.
    void Rewind();

    int Bodies() const { return world.GetBodyCount(); }
    long Contacts() const { return listener.begins; }
    long BrickHits() const { return listener.brickHits; }
    BallCheck CheckBalls() const;

private:
    // The least a game needs from a contact: note that it began, and which brick it hit.
    class Listener : public b2ContactListener {
    public:
        void BeginContact(b2Contact* contact) override;
        void EndContact(b2Contact*) override { ++ends; }
        std::vector<int>* hits = nullptr;
        long begins = 0, ends = 0, brickHits = 0;
    };

    b2World world;
    Listener listener;
    std::vector<int> hitsPerBrick;
    std::vector<b2Body*> ballBodies;
    std::vector<BallState> start;
    std::vector<engine::Vector2> brickCentres;
};
