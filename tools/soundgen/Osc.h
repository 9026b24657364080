#pragma once
// Oscillator building blocks: a table sine (the generator computes a few hundred million samples
// and std::sin would be most of its run time) and band-limited edges for saw and square waves.
#include <cmath>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586476925;

// sin(2 pi phase) for a phase counted in cycles.
float SineCycles(double phase);

inline double Frac(double x) {
    return x - std::floor(x);
}

inline double MidiToHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

// The polynomial band-limited step: subtracted at a wave's jumps it removes most of the aliasing
// that makes naive saws and squares sound harsh at high notes.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

inline float Saw(double phase, double dt) {
    const double t = Frac(phase);
    return float(2.0 * t - 1.0) - PolyBlep(t, dt);
}

inline float Pulse(double phase, double dt, double width) {
    const double t = Frac(phase);
    float v = t < width ? 1.0f : -1.0f;
    v += PolyBlep(t, dt);
    v -= PolyBlep(Frac(t + 1.0 - width), dt);
    return v;
}

inline float Triangle(double phase) {
    const double t = Frac(phase);
    return float(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
}

}  // namespace soundgen
