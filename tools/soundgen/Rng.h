#pragma once
// The generator's only source of randomness: a fixed-seed xorshift, so that every build writes the
// same bytes (the standard library's distributions differ between library versions).
#include <cstdint>

namespace soundgen {

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {
        if (state == 0) state = 1;
    }

    uint64_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    // Uniform in [0, 1).
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [-1, 1): white noise.
    float Noise() { return float(Unit() * 2.0 - 1.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Below(int n) { return int(Next() % uint64_t(n)); }

private:
    uint64_t state;
};

}  // namespace soundgen
