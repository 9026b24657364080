#pragma once
// Lets the field play itself, as a player would: whenever aiming is possible, it presses on the
// field towards a random angle in the allowed range and lets go, turn after turn, and calls a
// long volley home with the R key. It acts only through the input queue, so a recording of an
// autoplay game replays without it; and it draws its angles from its own generator, seeded from
// the game's seed, so the game's own draws are the same with it or without it.
#include <random>

#include "core/Engine.h"
#include "core/Math.h"

class AutoPlay : public engine::EngineModule {
public:
    static void Install(engine::Engine& engine);
    explicit AutoPlay(uint32_t seed) : angles(seed) {}

    float thinkTime = 0.25f;  // a short pause between the field getting ready and the shot
    int shots = 0;

    void OnEndOfFrame() override;

private:
    std::mt19937 angles;
    float readyFor = 0;
    float volleyFor = 0;
    bool returnAsked = false;
};
