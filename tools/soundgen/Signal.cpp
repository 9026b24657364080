/*
 * Edits a sound in place on its own sample vector: times become frame counts through Frames,
 * mixing can lengthen the vector, and trimming or folding resizes it. The level methods build on
 * Peak and Rms, which give 0 for silence or an empty sound.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

void Signal::Mix(const Signal& other, double at, float gain) {
    MixFrames(other, Frames(at), gain);
}

void Signal::MixFrames(const Signal& other, size_t at, float gain) {
    if (samples.size() < at + other.Size()) samples.resize(at + other.Size(), 0.0f);
    for (size_t i = 0; i < other.Size(); ++i) samples[at + i] += other.samples[i] * gain;
}

void Signal::Scale(float gain) {
    for (float& s : samples) s *= gain;
}

void Signal::FadeIn(double seconds) {
    const size_t n = std::min(Frames(seconds), samples.size());
    for (size_t i = 0; i < n; ++i)
        samples[i] *= float(0.5 - 0.5 * std::cos(M_PI * double(i) / double(n)));
}

void Signal::FadeOut(double seconds) {
    const size_t n = std::min(Frames(seconds), samples.size());
    const size_t start = samples.size() - n;
    // The i + 1 makes the very last sample exactly zero.
    for (size_t i = 0; i < n; ++i)
        samples[start + i] *= float(0.5 + 0.5 * std::cos(M_PI * double(i + 1) / double(n)));
}

void Signal::TrimTail(float threshold, double fade) {
    const float limit = Peak() * threshold;
    size_t end = samples.size();
    while (end > 0 && std::fabs(samples[end - 1]) <= limit) --end;
    // Gives back up to 441 frames for the default fade, so it falls on the quiet tail and not on
    // the last audible samples.
    end = std::min(samples.size(), end + Frames(fade));
    samples.resize(end);
    FadeOut(fade);
}

void Signal::FoldLoop(size_t frames) {
    if (frames == 0) return;
    // With 1000 frames, sample 2300 is added to sample 300. Writes land only below `frames`, so
    // every sample read here is still unfolded.
    for (size_t i = frames; i < samples.size(); ++i) samples[i % frames] += samples[i];
    samples.resize(frames);
}

float Signal::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Signal::Rms() const {
    if (samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    return float(std::sqrt(sum / double(samples.size())));
}

void Signal::NormalizePeak(float peak) {
    const float current = Peak();
    if (current > 0.0f) Scale(peak / current);
}

}  // namespace soundgen
