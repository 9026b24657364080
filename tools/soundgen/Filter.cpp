/*
 * Turns a cutoff into three coefficients and runs samples through two state values. SetCutoff
 * leaves that state alone, so the cutoff can move between Process calls without restarting the
 * filter.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

#include "Osc.h"

namespace soundgen {

Filter::Filter(Mode mode, float q) : mode(mode), k(1.0f / std::max(q, 0.1f)) {
    SetCutoff(1000);
}

void Filter::SetCutoff(double hz) {
    // tan() shoots up towards half the sample rate; stopping at 0.45 holds g to about 6.3.
    hz = std::clamp(hz, 10.0, 0.45 * kRate);
    const float g = float(std::tan(M_PI * hz / kRate));
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
}

float Filter::Process(float x) {
    const float v3 = x - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    switch (mode) {
        case Mode::Lowpass:
            return v2;
        case Mode::Bandpass:
            return v1 * k;  // unity gain at the centre whatever the Q
        case Mode::Highpass:
            return x - k * v1 - v2;
    }
    return v2;
}

}  // namespace soundgen
