#pragma once
// Named sounds for the synth voice, shared by the music and the effects so that the game's sounds
// come from one family of instruments.
#include "Instruments.h"

namespace soundgen {

Patch EPiano();
Patch SoftPad();
Patch WarmPad();
Patch Organ();
Patch Bell();
Patch Chime();
Patch Marimba();
Patch ChipLead();
Patch ChipStab();
Patch Brass();
Patch Flute();
Patch SineBass();
Patch FmBass();
Patch SawBass();
Patch TriBass();
Patch SynthPluck();

// Either a synth patch or a plucked string, so a track can pick either for any part.
struct Instrument {
    bool pluck = false;
    Patch patch;
    float brightness = 0.5f;  // plucked string only
    float decay = 1.0f;       // plucked string only
};

Instrument Synth(const Patch& patch);
Instrument String(float brightness, float decay);

// One note of the instrument, held `hold` seconds (a string rings its own length after).
Signal Play(const Instrument& instrument, double hz, double hold, float level, Rng& rng);

}  // namespace soundgen
