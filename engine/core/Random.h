#pragma once
// The one random source of the game. Seeded once (by --seed in the headless driver), so that a
// run with the same seed and script draws the same numbers.
#include <cstdint>
#include <random>

#include "core/Math.h"

namespace engine {

class Random {
public:
    static void InitState(uint32_t seed) {
        Engine().seed(seed);
        LastSeed() = seed;
    }
    // The seed of the last InitState (a replay starts from it).
    static uint32_t seed() { return LastSeed(); }
    // An integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float value() { return Range(0.f, 1.f); }
    static Vector3 insideUnitSphere();
    static std::mt19937& Engine();

private:
    static uint32_t& LastSeed() {
        static uint32_t s = 12345u;
        return s;
    }
};

}  // namespace engine
