#pragma once
// A resonant state-variable filter in its trapezoidal form: it stays stable and quiet while its
// cutoff moves every few samples, which every sweep and every opening synth filter needs.
namespace soundgen {

class Filter {
public:
    enum class Mode { Lowpass, Bandpass, Highpass };

    explicit Filter(Mode mode, float q = 0.7071f);
    // Cutoff (or centre) in Hz; clamped to what the sample rate can carry.
    void SetCutoff(double hz);
    float Process(float x);

private:
    Mode mode;
    float k;  // 1 / Q
    float a1 = 0, a2 = 0, a3 = 0;
    float ic1 = 0, ic2 = 0;
};

}  // namespace soundgen
