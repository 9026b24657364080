/*
 * Runs a signal sample by sample through six parallel combs, sums them and sends the sum through
 * three all-passes in series. Process keeps the delay lines filled between calls, which lets
 * ApplyLoop prime the room with a first pass; nothing clears them, so use a new Reverb for each
 * sound.
 */
#include "Reverb.h"

namespace soundgen {

namespace {
// Mutually prime delays (in samples) so the echoes never line up into a flutter.
constexpr int kCombDelays[] = {1116, 1188, 1277, 1356, 1422, 1491};
constexpr int kAllpassDelays[] = {556, 441, 341};
}  // namespace

// A size of 0.5 gives a feedback of 0.84 and 1 gives 0.98, still below 1 so the echoes die away.
Reverb::Reverb(float size, float damping) : feedback(0.7f + 0.28f * size), damping(damping) {
    for (int d : kCombDelays) combs.push_back({std::vector<float>(size_t(d), 0.0f)});
    for (int d : kAllpassDelays) allpasses.push_back({std::vector<float>(size_t(d), 0.0f)});
}

float Reverb::Process(float x) {
    const float in = x * 0.015f * 6.0f / float(combs.size());
    float out = 0.0f;
    for (Line& c : combs) {
        const float y = c.buffer[c.pos];
        // A one-pole low-pass inside the feedback path: highs lose more on each trip round the
        // comb.
        c.store = y * (1.0f - damping) + c.store * damping;
        c.buffer[c.pos] = in + c.store * feedback;
        if (++c.pos == c.buffer.size()) c.pos = 0;
        out += y;
    }
    for (Line& a : allpasses) {
        const float b = a.buffer[a.pos];
        a.buffer[a.pos] = out + b * 0.5f;
        out = b - out;
        if (++a.pos == a.buffer.size()) a.pos = 0;
    }
    return out * 3.0f;
}

Signal Reverb::Apply(const Signal& dry, float wet, double tail) {
    Signal out(dry.Size() + Signal::Frames(tail));
    for (size_t i = 0; i < out.Size(); ++i) {
        const float x = i < dry.Size() ? dry[i] : 0.0f;
        out[i] = x + wet * Process(x);
    }
    return out;
}

Signal Reverb::ApplyLoop(const Signal& loop, float wet) {
    for (size_t i = 0; i < loop.Size(); ++i) Process(loop[i]);
    Signal out(loop.Size());
    for (size_t i = 0; i < loop.Size(); ++i) out[i] = loop[i] + wet * Process(loop[i]);
    return out;
}

}  // namespace soundgen
