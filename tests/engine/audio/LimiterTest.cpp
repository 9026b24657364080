// The master bus's limiter: a lone sound passes at its own level, many at once never pass the
// ceiling, and the gain comes back once the burst is over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Limiter.h"

using engine::Limiter;

namespace {

constexpr int kRate = 44100;

// A stereo tone at `level` of full scale, as a clip would hold it.
std::vector<int16_t> Tone(float level, double hz, size_t frames) {
    std::vector<int16_t> out(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        auto v = static_cast<int16_t>(std::lround(32767 * level * std::sin(6.2831853 * hz * f / kRate)));
        out[2 * f] = out[2 * f + 1] = v;
    }
    return out;
}

// What the mixer does with attenuated clips: adds them, saturating at 16 bits.
void MixInto(std::vector<int16_t>& bus, const std::vector<int16_t>& clip) {
    for (size_t i = 0; i < bus.size() && i < clip.size(); ++i)
        bus[i] = static_cast<int16_t>(std::clamp(bus[i] + clip[i], -32768, 32767));
}

int Peak(const std::vector<int16_t>& s, size_t from = 0) {
    int p = 0;
    for (size_t i = from; i < s.size(); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
    return p;
}

TEST(LimiterTest, ALoneSoundPassesAtItsOwnLevel) {
    std::vector<int16_t> made = Tone(0.8f, 440, kRate / 10);
    std::vector<int16_t> bus = made;
    Limiter::Attenuate(bus.data(), bus.size());
    Limiter limiter(kRate);
    limiter.Process(bus.data(), bus.size() / 2, 2);
    for (size_t i = 0; i < bus.size(); ++i) ASSERT_NEAR(bus[i], made[i], 4) << i;
    EXPECT_FLOAT_EQ(limiter.gain(), 1);
}

TEST(LimiterTest, ManySoundsAtOnceStayUnderTheCeilingAndTheGainComesBack) {
    const size_t frames = kRate / 2;
    std::vector<int16_t> bus(frames * 2, 0);
    for (double hz : {220.0, 330.0, 440.0, 550.0, 660.0, 880.0}) {
        std::vector<int16_t> clip = Tone(0.9f, hz, frames / 2);  // the first quarter second
        Limiter::Attenuate(clip.data(), clip.size());
        MixInto(bus, clip);
    }
    Limiter limiter(kRate);
    limiter.Process(bus.data(), frames, 2);
    EXPECT_LE(Peak(bus), static_cast<int>(32768 * Limiter::kCeiling) + 1);
    EXPECT_GT(Peak(bus), 32768 * 0.8) << "held down to the ceiling, not far under it";
    // A quiet sound after the burst: after the release it is back at its own level.
    std::vector<int16_t> quiet = Tone(0.2f, 440, kRate * 3 / 2);
    std::vector<int16_t> after = quiet;
    Limiter::Attenuate(after.data(), after.size());
    limiter.Process(after.data(), after.size() / 2, 2);
    EXPECT_GT(limiter.gain(), 0.99f);
    EXPECT_NEAR(Peak(after, after.size() * 2 / 3), Peak(quiet), 8);
}

}  // namespace
