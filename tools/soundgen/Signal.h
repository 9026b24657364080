#pragma once
// A mono sound at 44.1 kHz as floats in -1..1, and the editing every recipe needs: mixing one sound
// into another at a time, gain, fades, measuring and fitting the level.
#include <cstddef>
#include <vector>

#include "Osc.h"

namespace soundgen {

class Signal {
public:
    Signal() = default;
    explicit Signal(size_t frames) : samples(frames, 0.0f) {}
    static Signal Seconds(double seconds) { return Signal(Frames(seconds)); }
    static size_t Frames(double seconds) { return seconds > 0 ? size_t(seconds * kRate + 0.5) : 0; }

    size_t Size() const { return samples.size(); }
    double Duration() const { return double(samples.size()) / kRate; }
    float& operator[](size_t i) { return samples[i]; }
    float operator[](size_t i) const { return samples[i]; }
    const std::vector<float>& Samples() const { return samples; }

    // Adds `other` times `gain` starting `at` seconds in, growing this sound to fit.
    void Mix(const Signal& other, double at, float gain = 1.0f);
    void MixFrames(const Signal& other, size_t at, float gain = 1.0f);
    void Scale(float gain);
    // Raised-cosine fades, so a sound never starts or stops on a jump (a click).
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Cuts the quiet tail below `threshold` of the peak, keeping a short fade to silence.
    void TrimTail(float threshold = 0.0005f, double fade = 0.01);
    // Folds everything past `frames` back onto the start, for a loop: a note ringing past the end
    // of the loop rings on into its next pass, so the seam cannot be heard.
    void FoldLoop(size_t frames);

    float Peak() const;
    float Rms() const;
    void NormalizePeak(float peak);

private:
    std::vector<float> samples;
};

}  // namespace soundgen
