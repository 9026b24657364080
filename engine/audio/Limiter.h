#pragma once
// The master bus's peak limiter. Every sound is mixed with headroom (each clip's samples are
// scaled down by `headroom` as it loads), so that many sounds at once add up without clipping;
// the limiter then brings the mix back to its level and pulls any peak that would pass the
// ceiling down at once, letting go again over `releaseSeconds`. A lone sound comes out as loud as
// it was made.
//
// Plain data over 16-bit interleaved samples; it runs on the audio thread, one call a buffer.
#include <cstddef>
#include <cstdint>

namespace engine {

class Limiter {
public:
    static constexpr float kHeadroom = 0.25f;  // -12 dB under every clip
    static constexpr float kCeiling = 0.89f;   // about -1 dB of full scale

    Limiter(int sampleRate, float releaseSeconds = 0.25f);

    // Scales a clip's samples by the headroom as it is loaded.
    static void Attenuate(int16_t* samples, size_t count);
    // Limits `frames` frames of `channels` interleaved samples in place.
    void Process(int16_t* samples, size_t frames, int channels);
    // The gain now: 1 when nothing is being held down.
    float gain() const { return held; }

private:
    float release;  // how much of the way back to 1 the gain comes each frame
    float held = 1;
};

}  // namespace engine
