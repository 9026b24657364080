#pragma once
// The whole play scene "3_Play" run headless, as the bricks executable runs it, set up for
// measuring a late-game volley: six full rows of bricks that do not break and `balls` balls in
// flight. The constructor does all of the setup (never timed); Frame and Second are what the
// benchmarks time. Owns its engine: one rig (or other engine) at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine.h"
#include "HeadlessSession.h"
#include "Math.h"
#include "Painter.h"
#include "RenderModule.h"

struct BallState {
    engine::Vector2 position, velocity;
};

// What the rig saw wrong with the balls at one moment: a game fault, reported, never corrected.
struct BallCheck {
    int outside = 0;      // centre beyond a wall, or above the top wall
    int offSpeed = 0;     // speed more than 1% away from the launch speed
    int insideBrick = 0;  // centre inside a brick: tunnelled or stuck
};

class PlayFieldRig {
public:
    struct Options {
        int balls = 300;
        int health = 100000;    // the brick health, through the turn number the game spawns with
        float aimDegrees = 30;  // the guide line's angle: 0 straight up, positive to the left
        std::uint32_t seed = 1;
        // The screen the scene is laid out for and, with `draw`, drawn at in software.
        int screenWidth = 1080, screenHeight = 1920;
        bool draw = false;
    };
    explicit PlayFieldRig(const Options& options);
    ~PlayFieldRig();

    // False when the scene could not be brought to the measured state; Failure() says why.
    bool Ready() const { return failure.empty(); }
    const std::string& Failure() const { return failure; }

    // One frame of Engine::Frame(1/60) and the driver's audio clock, as the headless run steps it.
    void Frame();
    // Sixty frames: one simulated second.
    void Second();
    // The frame drawn as the headless driver draws a screenshot: into the rig's software painter
    // (with `draw`), or into `target` once DrawInto has named one (a window's).
    void Draw();
    // The headless recorder keeps every sound played, for the dump; a real audio device keeps
    // none. Forgetting them each frame keeps that list from growing into an allocation count.
    void ForgetSounds() { session.Audio().ClearRecords(); }
    void DrawInto(engine::Painter& target);
    // `n` fixed steps of the scene's physics alone (moves, contacts and their callbacks), as the
    // engine runs them inside a frame.
    void PhysicsSteps(int n);
    // Puts every ball back where it was, with the velocity it had, when the volley was first all
    // in flight (the first-in-flight snapshot), so that each measured second starts alike. Long
    // flights drift (see README.md), so a measurement that just ran on would not be steady.
    void Rewind();

    int BallsInFlight() const;
    int Bricks() const;
    // Bodies and fixtures in the scene's Box2D world that take part in the simulation.
    int WorldBodies() const;
    std::vector<BallState> Balls() const;
    std::vector<engine::Vector2> BrickCentres() const;
    BallCheck CheckBalls() const;
    const Options& Settings() const { return options; }

private:
    bool StepUntil(const char* what, double seconds, bool (*done)(PlayFieldRig&));
    void Setup();
    void Scatter(int count);

    Options options;
    std::string failure;
    HeadlessSession session;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::Painter> painter;
    std::unique_ptr<engine::RenderModule> renderer;
    std::vector<BallState> start;
};
