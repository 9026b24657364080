/*
 * Restores the level of a mix made from attenuated clips and holds its peaks under a ceiling. The
 * gain in `held` carries over from frame to frame and buffer to buffer: it drops at once on a loud
 * frame, then creeps back towards 1.
 */
#include "Limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
constexpr float kFull = 32768.f;
}

Limiter::Limiter(int sampleRate, float releaseSeconds)
    : release(1.f - std::exp(-1.f / (std::max(releaseSeconds, 1e-3f) *
                                     static_cast<float>(std::max(sampleRate, 1))))) {}

void Limiter::Attenuate(int16_t* samples, size_t count) {
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(std::lround(samples[i] * kHeadroom));
}

void Limiter::Process(int16_t* samples, size_t frames, int channels) {
    const float makeup = 1.f / kHeadroom;
    const size_t n = static_cast<size_t>(std::max(channels, 1));
    for (size_t f = 0; f < frames; ++f) {
        int16_t* frame = samples + f * n;
        int peak = 0;
        for (size_t c = 0; c < n; ++c) peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
        // Linked channels, so a held-down peak never shifts the stereo image.
        const float level = static_cast<float>(peak) * makeup / kFull;
        held += (1.f - held) * release;
        // A mixed peak of 16384 has level 2.0 once made up, so held falls to 0.445, g is 1.78 and
        // the sample leaves at about 29164, which is 0.89 of full scale.
        if (level * held > kCeiling) held = kCeiling / level;
        const float g = makeup * held;
        for (size_t c = 0; c < n; ++c) {
            const long v = std::lround(frame[c] * g);
            frame[c] = static_cast<int16_t>(std::clamp(v, -32767L, 32767L));
        }
    }
}

}  // namespace engine
