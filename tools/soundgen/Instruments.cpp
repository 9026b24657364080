/*
 * Renders each instrument sample by sample into its own Signal. Note runs oscillators through an
 * optional lowpass, Noise sweeps a filter over random samples, and Pluck recirculates a short
 * burst of noise. The drums are presets over Note and Noise, some layered with Mix. Note and Noise
 * both take their loudness from Level and add the release to the hold. Noise and Pluck draw from
 * the caller's generator, so the order of calls affects the result.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

#include "Filter.h"

namespace soundgen {

namespace {

// The envelope while the note is held.
float Held(const Envelope& e, double t) {
    if (t < e.attack) return float(t / e.attack);
    return e.sustain + (1.0f - e.sustain) * float(std::exp(-(t - e.attack) / e.decay));
}

// The whole envelope; the release is a squared ramp, which ends on zero with no corner to hear.
float Level(const Envelope& e, double t, double hold) {
    if (t < hold) return Held(e, t);
    const double r = std::min(1.0, (t - hold) / std::max(e.release, 0.001f));
    // The release starts from the level reached at hold, so a note let go early does not jump:
    // with attack 0.005 and hold 0.002 it falls from 0.4.
    return Held(e, hold) * float((1.0 - r) * (1.0 - r));
}

// Cutoffs change every few samples, not every one: tan() is the dearest call in a filtered note.
constexpr int kControlStep = 16;

}  // namespace

Signal Note(const Patch& p, double hz, double hold, float level) {
    Signal out = Signal::Seconds(hold + p.env.release);
    Filter filter(Filter::Mode::Lowpass, p.resonance);
    const double detune = std::exp2(p.detuneCents / 1200.0);
    const bool bends = p.pitchDrop != 0 || p.glide != 0 || p.vibrato != 0;
    // Phases are summed step by step, not computed from t, so a bend changes the speed without a
    // jump in the wave. The second oscillator starts 0.37 of a cycle in, so the pair is not
    // aligned at the onset.
    double phase = 0, phase2 = 0.37, phaseSub = 0, phaseMod = 0;
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = double(i) / kRate;
        double f = hz;
        if (bends) {
            // The drop settles on hz but the glide leaves it: a pitchDrop of 12 opens an octave
            // up, while a glide of 2 ends, and stays, two semitones above.
            double semis = p.pitchDrop * std::exp(-t / p.pitchDecay) +
                           p.glide * std::min(1.0, t / std::max(p.glideTime, 0.001f));
            if (p.vibrato != 0) {
                const double fadeIn = std::clamp((t - p.vibratoDelay) / 0.2, 0.0, 1.0);
                semis += p.vibrato * fadeIn * SineCycles(p.vibratoRate * t);
            }
            f = hz * std::exp2(semis / 12.0);
        }
        const double dt = f / kRate;

        double offset = 0;  // phase modulation, in cycles
        if (p.fmIndex != 0) {
            double index = p.fmIndex;
            if (p.fmDecay > 0)
                index *= p.fmSustain + (1.0 - p.fmSustain) * std::exp(-t / p.fmDecay);
            // The index is in radians: 2 swings the phase by up to 0.32 of a cycle.
            offset = index * SineCycles(phaseMod) / kTwoPi;
            phaseMod += dt * p.fmRatio;
        }

        auto osc = [&](double ph, double step) -> float {
            switch (p.wave) {
                case Wave::Sine:
                    return SineCycles(ph);
                case Wave::Triangle:
                    return Triangle(ph);
                case Wave::Saw:
                    return Saw(ph, step);
                case Wave::Square:
                    return Pulse(ph, step, 0.5);
                case Wave::Pulse:
                    return Pulse(ph, step, p.pulseWidth);
            }
            return 0.0f;
        };
        float x = osc(phase + offset, dt);
        if (p.detuneCents != 0) x = 0.5f * (x + osc(phase2 + offset, dt * detune));
        if (p.sub != 0) x += p.sub * SineCycles(phaseSub);
        phase += dt;
        phase2 += dt * detune;
        phaseSub += dt * 0.5;

        if (p.cutoff > 0) {
            // Sample 0 sets the cutoff before anything is filtered. With cutoff 1000 and cutoffEnv
            // 3 it opens at 4000 Hz and settles towards 1000.
            if (i % kControlStep == 0)
                filter.SetCutoff(p.cutoff * (1.0 + p.cutoffEnv * std::exp(-t / p.cutoffDecay)));
            x = filter.Process(x);
        }
        float env = Level(p.env, t, hold);
        // Tremolo dips below full level and does not boost: a depth of 0.4 moves the gain between
        // 0.6 and 1.
        if (p.tremolo != 0) env *= 1.0f - p.tremolo * 0.5f * (1.0f - SineCycles(p.tremoloRate * t));
        out[i] = x * env * level;
    }
    return out;
}

Signal Noise(const NoisePatch& p, double hold, Rng& rng, float level) {
    Signal out = Signal::Seconds(hold + p.env.release);
    const Filter::Mode mode = p.shape == NoiseShape::Lowpass    ? Filter::Mode::Lowpass
                              : p.shape == NoiseShape::Highpass ? Filter::Mode::Highpass
                                                                : Filter::Mode::Bandpass;
    Filter filter(mode, p.q);
    // fromHz must be above zero. Sweeping by ratio covers equal intervals in equal times: 5200 to
    // 6500 passes about 5814 halfway, not 5850.
    const double ratio = double(p.toHz) / p.fromHz;
    for (size_t i = 0; i < out.Size(); ++i) {
        const double t = double(i) / kRate;
        if (i % kControlStep == 0)
            filter.SetCutoff(p.fromHz * std::pow(ratio, std::min(1.0, t / p.sweepTime)));
        out[i] = filter.Process(rng.Noise()) * Level(p.env, t, hold) * level;
    }
    return out;
}

Signal Pluck(double hz, double seconds, float brightness, float decay, Rng& rng, float level) {
    // The averaging in the loop delays by half a sample; the line is shortened to match.
    const size_t period = std::max<size_t>(2, size_t(std::lround(kRate / hz - 0.5)));
    std::vector<float> line(period);
    float low = 0.0f, mean = 0.0f;
    const float smooth = 0.15f + 0.85f * brightness;
    for (float& s : line) {
        low += smooth * (rng.Noise() - low);
        s = low;
        mean += low;
    }
    mean /= float(period);
    for (float& s : line) s -= mean;  // no offset left to drift out slowly after the note
    // A trip round the line lasts about one period, so decay * hz trips must multiply to 0.001,
    // which is 60 dB: at 200 Hz and 1 second, 200 trips of about 0.966.
    const float loss = float(std::pow(0.001, 1.0 / (decay * hz)));
    const float keep = 0.5f + 0.4f * brightness;  // more of the fresh sample: brighter ring
    Signal out = Signal::Seconds(seconds);
    size_t pos = 0;
    for (size_t i = 0; i < out.Size(); ++i) {
        const size_t next = pos + 1 == period ? 0 : pos + 1;
        const float y = line[pos];
        // Mixing neighbours damps high partials faster than low ones. At the last slot, next is 0,
        // already rewritten this lap, and that is the sample that follows in time.
        line[pos] = loss * (keep * y + (1.0f - keep) * line[next]);
        out[i] = y * level;
        pos = next;
    }
    out.FadeIn(0.001);
    out.FadeOut(std::min(0.03, seconds * 0.3));
    return out;
}

// At tone 0 the pitch falls from about 207 Hz towards 58. The click has its own fixed seed, so no
// generator is needed from the caller.
Signal Kick(float tone, float level) {
    Patch p;
    p.env = {0.001f, 0.12f, 0.0f, 0.08f};
    p.pitchDrop = 22.0f + 4.0f * tone;
    p.pitchDecay = 0.03f;
    Signal kick = Note(p, 58.0 * (1.0 + 0.08 * tone), 0.25, level);
    // The beater: a few milliseconds of bright noise so the kick speaks on small speakers.
    Rng rng(91);
    NoisePatch click;
    click.shape = NoiseShape::Highpass;
    click.fromHz = click.toHz = 3000;
    click.env = {0.0005f, 0.004f, 0.0f, 0.005f};
    kick.Mix(Noise(click, 0.01, rng), 0.0, 0.25f * level);
    return kick;
}

Signal Snare(float tone, Rng& rng, float level) {
    Patch body;
    body.env = {0.001f, 0.045f, 0.0f, 0.03f};
    body.pitchDrop = 5.0f;
    body.pitchDecay = 0.01f;
    Signal snare = Note(body, 185.0 * (1.0 + 0.1 * tone), 0.12, 0.55f * level);
    NoisePatch rattle;
    rattle.shape = NoiseShape::Bandpass;
    rattle.fromHz = rattle.toHz = 3200 + 600 * tone;
    rattle.q = 0.6f;
    rattle.env = {0.001f, 0.08f, 0.0f, 0.05f};
    // The rattle is rendered at full level and scaled here; passing level to Noise as well would
    // apply it twice.
    snare.Mix(Noise(rattle, 0.18, rng), 0.0, 0.8f * level);
    return snare;
}

Signal Clap(float tone, Rng& rng, float level) {
    NoisePatch burst;
    burst.shape = NoiseShape::Bandpass;
    burst.fromHz = burst.toHz = 1300 + 300 * tone;
    burst.q = 1.4f;
    burst.env = {0.0005f, 0.006f, 0.0f, 0.01f};
    Signal clap;
    // Bursts of 20 ms start at 0, 11 and 22 ms, so they overlap; the longer tail comes in at 30
    // ms.
    for (int i = 0; i < 3; ++i) clap.Mix(Noise(burst, 0.01, rng), 0.011 * i, level);
    burst.env = {0.001f, 0.07f, 0.0f, 0.05f};
    clap.Mix(Noise(burst, 0.12, rng), 0.03, 0.8f * level);
    return clap;
}

Signal HiHat(float length, Rng& rng, float level) {
    NoisePatch hat;
    hat.shape = NoiseShape::Highpass;
    hat.fromHz = hat.toHz = 7500;
    hat.q = 0.9f;
    hat.env = {0.0005f, length, 0.0f, length};
    // After 2.5 time constants the decay is down to about 8%, and the release takes the rest: a
    // length of 0.03 gives 0.105 seconds in all.
    return Noise(hat, length * 2.5, rng, level);
}

Signal Shaker(Rng& rng, float level) {
    NoisePatch shake;
    shake.shape = NoiseShape::Bandpass;
    shake.fromHz = 5200;
    shake.toHz = 6500;
    shake.sweepTime = 0.05f;
    shake.q = 1.1f;
    shake.env = {0.018f, 0.035f, 0.0f, 0.04f};
    return Noise(shake, 0.06, rng, level);
}

Signal Cymbal(float length, Rng& rng, float level) {
    NoisePatch wash;
    wash.shape = NoiseShape::Highpass;
    wash.fromHz = 9000;
    wash.toHz = 5000;
    wash.sweepTime = length;
    wash.q = 0.6f;
    wash.env = {0.002f, length * 0.4f, 0.0f, length * 0.5f};
    Signal cymbal = Noise(wash, length * 0.6, rng, level);
    // A cluster of inharmonic square partials gives the metal its shimmer.
    Patch ring;
    ring.wave = Wave::Square;
    ring.env = {0.002f, length * 0.3f, 0.0f, length * 0.4f};
    ring.cutoff = 12000;
    for (double hz : {587.0, 845.0, 1243.0})
        cymbal.Mix(Note(ring, hz, length * 0.5, 0.05f * level), 0);
    // Filtering the finished mix weakens the three square fundamentals, which lie well below 3000
    // Hz, and leaves their upper harmonics to blend with the wash.
    Filter high(Filter::Mode::Highpass, 0.7f);
    high.SetCutoff(3000);
    for (size_t i = 0; i < cymbal.Size(); ++i) cymbal[i] = high.Process(cymbal[i]);
    return cymbal;
}

}  // namespace soundgen
