#pragma once
// The generator's instruments: one general synth voice driven by a Patch (oscillator, phase
// modulation, filter, pitch and amplitude envelopes), filtered noise, a plucked string, and the
// drum kit. Each renders one note as its own Signal, ringing out to silence.
#include "Rng.h"
#include "Signal.h"

namespace soundgen {

enum class Wave { Sine, Triangle, Saw, Square, Pulse };

// Attack is a linear rise; decay an exponential fall (time constant) toward sustain; release a
// smooth fall to exactly zero once the note is let go.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 0.0f;
    float release = 0.05f;
};

struct Patch {
    Wave wave = Wave::Sine;
    float pulseWidth = 0.25f;
    Envelope env;
    // Phase modulation by a sine at `fmRatio` times the note: 0 index is a plain oscillator. The
    // index falls toward `fmSustain` of itself with time constant `fmDecay` (0: it stays), the
    // way struck things lose their brightness first.
    float fmRatio = 0;
    float fmIndex = 0;
    float fmDecay = 0;
    float fmSustain = 0;
    // A second oscillator this many cents up, mixed equally: width and a slow beat.
    float detuneCents = 0;
    float sub = 0;  // a sine an octave below, at this level
    // Lowpass; 0 leaves the oscillator open. The cutoff starts `cutoffEnv` times higher and
    // settles with time constant `cutoffDecay`.
    float cutoff = 0;
    float cutoffEnv = 0;
    float cutoffDecay = 0.1f;
    float resonance = 0.7071f;
    // Pitch: a drop from `pitchDrop` semitones above (time constant `pitchDecay`), a glide of
    // `glide` semitones over `glideTime`, and vibrato that fades in after `vibratoDelay`.
    float pitchDrop = 0;
    float pitchDecay = 0.02f;
    float glide = 0;
    float glideTime = 0.1f;
    float vibrato = 0;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.15f;
    float tremolo = 0;  // amplitude wobble depth 0..1
    float tremoloRate = 6.0f;
};

// A note at `hz` held for `hold` seconds, then released; `level` scales it.
Signal Note(const Patch& patch, double hz, double hold, float level = 1.0f);

enum class NoiseShape { Lowpass, Bandpass, Highpass };

struct NoisePatch {
    NoiseShape shape = NoiseShape::Bandpass;
    Envelope env;
    // The filter sweeps from `fromHz` to `toHz` over `sweepTime` (exponentially, as ears hear).
    float fromHz = 1000;
    float toHz = 1000;
    float sweepTime = 0.1f;
    float q = 0.7071f;
};

Signal Noise(const NoisePatch& patch, double hold, Rng& rng, float level = 1.0f);

// A plucked string (Karplus-Strong): `brightness` 0..1, `decay` seconds to fall 60 dB.
Signal Pluck(double hz, double seconds, float brightness, float decay, Rng& rng,
             float level = 1.0f);

// The kit. `tone` shifts pitch or colour a little so tracks do not all share one drum.
Signal Kick(float tone, float level = 1.0f);
Signal Snare(float tone, Rng& rng, float level = 1.0f);
Signal Clap(float tone, Rng& rng, float level = 1.0f);
Signal HiHat(float length, Rng& rng, float level = 1.0f);
Signal Shaker(Rng& rng, float level = 1.0f);
Signal Cymbal(float length, Rng& rng, float level = 1.0f);

}  // namespace soundgen
