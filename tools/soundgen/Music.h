#pragma once
// Background music: a chord progression with bass, an arpeggio or a tune on top and light drums,
// rendered as one seamless loop (the last bar's ringing notes and room carry into the first).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Patches.h"

namespace soundgen {

enum class Quality { Major, Minor, Maj7, Min7, Dom7, Sus2, Sus4, Add9 };

struct Chord {
    int root;  // semitones above the key's tonic
    Quality quality;
};

enum class LeadStyle { None, ArpUp, ArpDown, ArpUpDown, Melody };

// Rhythms are written one bar of sixteenth notes at a time, 16 characters, '.' for a rest.
// Chords and the lead: 'x' plays. Bass: 'r' root, 'f' fifth, 'o' octave, 'p' a step leading into
// the next chord. Drums: 'x' hit, 'o' soft hit.
struct MusicStyle {
    int tonic = 48;  // MIDI note of the key's tonic in the middle register
    std::array<int, 7> scale = {0, 2, 4, 5, 7, 9, 11};
    double bpm = 100;
    std::vector<Chord> chords;  // one per bar
    float swing = 0;            // 0..0.5 of a sixteenth: late off-beats

    Instrument chordSound;
    std::string chordRhythm = "x...............";
    float chordGate = 0.95f;  // fraction of the time to the next hit that a chord is held
    float chordLevel = 0.22f;
    float strum = 0;  // seconds between the notes of a chord, low to high

    Instrument bassSound;
    std::string bassRhythm = "r.......r.......";
    float bassGate = 0.85f;
    float bassLevel = 0.25f;

    Instrument leadSound;
    LeadStyle leadStyle = LeadStyle::None;
    std::string leadRhythm = "x.x.x.x.x.x.x.x.";
    float leadGate = 0.8f;
    float leadLevel = 0.18f;
    int leadOctave = 12;  // semitones above the chords

    std::string kick, snare, clap, hat, shaker;
    float drumLevel = 0.3f;
    float drumTone = 0;

    float reverbWet = 0.25f;
    float reverbSize = 0.5f;
    uint64_t seed = 1;
};

// The loop: the progression played as many times as it takes to last a minute, arranged in
// passes (an intro, a breakdown halfway), a whole number of sixteenths long.
Signal RenderMusic(const MusicStyle& style);

}  // namespace soundgen
