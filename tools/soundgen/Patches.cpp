/*
 * Builds each preset as a fresh value: a function starts from a default Patch and overrides only
 * the fields that shape its sound, so a changed default in Patch alters whichever presets leave
 * that field alone. Synth and String wrap a patch or a pair of string settings in an Instrument,
 * and Play reads its pluck flag to send the note to Note or to Pluck. Presets come back by value,
 * so a caller can adjust its copy without touching other users of the same sound.
 */
#include "Patches.h"

#include <algorithm>

namespace soundgen {

Patch EPiano() {
    Patch p;
    p.fmRatio = 1.0f;
    p.fmIndex = 1.8f;
    p.fmDecay = 0.25f;
    p.fmSustain = 0.15f;
    p.detuneCents = 4.0f;
    p.env = {0.003f, 0.7f, 0.2f, 0.25f};
    return p;
}

Patch SoftPad() {
    Patch p;
    p.wave = Wave::Saw;
    p.detuneCents = 9.0f;
    p.cutoff = 900.0f;
    p.cutoffEnv = 0.6f;
    p.cutoffDecay = 0.5f;
    p.env = {0.25f, 1.2f, 0.7f, 0.5f};
    return p;
}

Patch WarmPad() {
    Patch p;
    p.wave = Wave::Triangle;
    p.detuneCents = 7.0f;
    p.cutoff = 2500.0f;
    p.env = {0.3f, 1.5f, 0.8f, 0.6f};
    return p;
}

Patch Organ() {
    Patch p;
    p.fmRatio = 2.0f;
    p.fmIndex = 0.7f;
    p.sub = 0.3f;
    p.env = {0.012f, 1.0f, 0.85f, 0.08f};
    p.tremolo = 0.15f;
    p.tremoloRate = 5.8f;
    return p;
}

Patch Bell() {
    Patch p;
    p.fmRatio = 3.5f;
    p.fmIndex = 2.2f;
    p.fmDecay = 0.15f;
    p.fmSustain = 0.2f;
    p.env = {0.001f, 0.5f, 0.0f, 0.4f};
    return p;
}

Patch Chime() {
    Patch p;
    p.fmRatio = 2.0f;
    p.fmIndex = 1.6f;
    p.fmDecay = 0.08f;
    p.fmSustain = 0.25f;
    p.env = {0.001f, 0.25f, 0.0f, 0.2f};
    return p;
}

// Sets fmDecay but, unlike the other presets that do so, leaves fmSustain at Patch's default.
Patch Marimba() {
    Patch p;
    p.fmRatio = 4.0f;
    p.fmIndex = 1.0f;
    p.fmDecay = 0.02f;
    p.env = {0.001f, 0.18f, 0.0f, 0.1f};
    return p;
}

Patch ChipLead() {
    Patch p;
    p.wave = Wave::Pulse;
    p.pulseWidth = 0.25f;
    p.cutoff = 4500.0f;
    p.env = {0.004f, 0.15f, 0.5f, 0.06f};
    p.vibrato = 0.12f;
    p.vibratoDelay = 0.12f;
    return p;
}

Patch ChipStab() {
    Patch p;
    p.wave = Wave::Square;
    p.cutoff = 2200.0f;
    p.env = {0.002f, 0.07f, 0.2f, 0.04f};
    return p;
}

Patch Brass() {
    Patch p;
    p.wave = Wave::Saw;
    p.detuneCents = 6.0f;
    p.cutoff = 900.0f;
    p.cutoffEnv = 2.5f;
    p.cutoffDecay = 0.12f;
    p.resonance = 1.1f;
    p.env = {0.03f, 0.3f, 0.75f, 0.12f};
    p.vibrato = 0.1f;
    return p;
}

Patch Flute() {
    Patch p;
    p.wave = Wave::Triangle;
    p.cutoff = 3000.0f;
    p.env = {0.04f, 0.5f, 0.8f, 0.1f};
    p.vibrato = 0.15f;
    p.vibratoRate = 5.0f;
    p.vibratoDelay = 0.2f;
    return p;
}

Patch SineBass() {
    Patch p;
    p.fmRatio = 1.0f;
    p.fmIndex = 0.8f;
    p.fmDecay = 0.15f;
    p.fmSustain = 0.3f;
    p.env = {0.004f, 0.4f, 0.6f, 0.06f};
    return p;
}

Patch FmBass() {
    Patch p;
    p.fmRatio = 1.0f;
    p.fmIndex = 3.0f;
    p.fmDecay = 0.08f;
    p.fmSustain = 0.2f;
    p.env = {0.002f, 0.25f, 0.4f, 0.05f};
    return p;
}

Patch SawBass() {
    Patch p;
    p.wave = Wave::Saw;
    p.cutoff = 300.0f;
    p.cutoffEnv = 4.0f;
    p.cutoffDecay = 0.08f;
    p.resonance = 1.4f;
    p.sub = 0.5f;
    p.env = {0.003f, 0.3f, 0.5f, 0.05f};
    return p;
}

Patch TriBass() {
    Patch p;
    p.wave = Wave::Triangle;
    p.env = {0.003f, 0.4f, 0.7f, 0.05f};
    return p;
}

Patch SynthPluck() {
    Patch p;
    p.wave = Wave::Saw;
    p.cutoff = 600.0f;
    p.cutoffEnv = 6.0f;
    p.cutoffDecay = 0.05f;
    p.env = {0.002f, 0.2f, 0.0f, 0.1f};
    return p;
}

// Leaves pluck false, so Play ignores brightness and decay.
Instrument Synth(const Patch& patch) {
    Instrument i;
    i.patch = patch;
    return i;
}

Instrument String(float brightness, float decay) {
    Instrument i;
    i.pluck = true;
    i.brightness = brightness;
    i.decay = decay;
    return i;
}

// Only the string branch is handed rng, so a synth note leaves the generator's sequence untouched
// for the notes after it.
Signal Play(const Instrument& instrument, double hz, double hold, float level, Rng& rng) {
    if (!instrument.pluck) return Note(instrument.patch, hz, hold, level);
    // A string is damped when let go, but never sooner than a short ring.
    const double ring = std::min<double>(instrument.decay, hold + 0.25);
    // With a decay of 1.2, a note held 0.1 s rings for 0.35 s, while one held 2 s is capped at 1.2
    // s. The full decay is passed on beside the shortened ring.
    return Pluck(hz, ring, instrument.brightness, instrument.decay, rng, level);
}

}  // namespace soundgen
