// The game's sound effects. Each is a handful of notes and noises from the shared instruments;
// lengths and levels are set here, the finishing (trim, fades, level) in SoundBook.
#include <string>

#include "Patches.h"
#include "Reverb.h"
#include "SoundBook.h"

namespace soundgen {

namespace {

Signal Seq(const Patch& p, std::initializer_list<double> midis, double step, double hold,
           float level, float growth = 1.0f) {
    Signal out;
    double t = 0;
    for (double m : midis) {
        out.Mix(Note(p, MidiToHz(m), hold, level), t);
        t += step;
        level *= growth;
    }
    return out;
}

// All notes start at 0, and level goes to each of them instead of being shared out, so a note
// added to the list adds to the weight of the chord.
Signal ChordOf(const Patch& p, std::initializer_list<double> midis, double hold, float level) {
    Signal out;
    for (double m : midis) out.Mix(Note(p, MidiToHz(m), hold, level), 0);
    return out;
}

// Callers apply this last, to the whole mix, so that all layers sit in the same space. The Reverb
// is new each time and carries nothing over from another effect.
Signal Room(const Signal& dry, float wet, float size = 0.4f, double tail = 0.6) {
    Reverb room(size, 0.5f);
    return room.Apply(dry, wet, tail);
}

// Equal from and to frequencies hold the filter still; the time then makes no difference, and
// callers pass 1.
NoisePatch Sweep(NoiseShape shape, float from, float to, float time, float q, Envelope env) {
    NoisePatch n;
    n.shape = shape;
    n.fromHz = from;
    n.toHz = to;
    n.sweepTime = time;
    n.q = q;
    n.env = env;
    return n;
}

// A few milliseconds of filtered noise: the contact in taps, clicks and breaks.
Signal Click(float hz, float seconds, Rng& rng, float level, float q = 1.0f) {
    // The one duration sets two stages of the envelope and the length of the noise, so a click is
    // shortened or stretched as a whole.
    return Noise(Sweep(NoiseShape::Bandpass, hz, hz, 1, q, {0.0004f, seconds, 0, seconds}), seconds,
                 rng, level);
}

Signal BallBounce() {
    // Each effect with noise seeds a generator of its own, so editing one leaves the random draws
    // of the others alone.
    Rng rng(101);
    Patch p;
    p.env = {0.001f, 0.012f, 0, 0.02f};
    p.pitchDrop = 7;
    p.pitchDecay = 0.004f;
    p.fmRatio = 2;
    p.fmIndex = 0.8f;
    p.fmDecay = 0.006f;
    Signal s = Note(p, 1050, 0.04);
    // Starts together with the tone but is far shorter, 0.003 s against 0.04 s, so it colours only
    // the attack.
    s.Mix(Click(3500, 0.003f, rng, 0.3f), 0);
    return s;
}

// One recipe serves three buttons. The sign of glide tells them apart: 5 for the one going in, -5
// for close and 0 for the plain one. A sine gets its edge from FM, while another wave has its own
// overtones and gets a cutoff instead.
Signal ButtonClick(double hz, float glide, float decay, Wave wave, uint64_t seed) {
    Rng rng(seed);
    Patch p;
    p.wave = wave;
    p.env = {0.001f, decay, 0, 0.02f};
    p.glide = glide;
    p.glideTime = 0.03f;
    p.fmRatio = 1;
    p.fmIndex = wave == Wave::Sine ? 0.5f : 0.0f;
    p.fmDecay = 0.015f;
    p.cutoff = wave == Wave::Sine ? 0.0f : 3500.0f;
    Signal s = Note(p, hz, 0.05);
    s.Mix(Click(4000, 0.003f, rng, 0.35f), 0);
    return s;
}

Signal PlayIn() {
    Rng rng(103);
    Patch c = Chime();
    c.env = {0.001f, 0.2f, 0, 0.25f};
    // G5, C6, E6 and G6, a C major arpeggio; the notes start at 0, 0.055, 0.11 and 0.165 s.
    Signal s = Seq(c, {79, 84, 88, 91}, 0.055, 0.12, 0.8f);
    s.Mix(Noise(Sweep(NoiseShape::Bandpass, 500, 4000, 0.25f, 1.2f, {0.15f, 0.1f, 0, 0.1f}), 0.2,
                rng, 0.25f),
          0);
    return Room(s, 0.25f);
}

Signal BallHit() {
    Rng rng(104);
    Patch p;
    p.env = {0.001f, 0.03f, 0, 0.03f};
    p.pitchDrop = 12;
    p.pitchDecay = 0.006f;
    // A ratio that is not whole puts the overtones off the harmonic series, which sounds more like
    // a knock than a note.
    p.fmRatio = 1.41f;
    p.fmIndex = 1.0f;
    p.fmDecay = 0.01f;
    Signal s = Note(p, 700, 0.06);
    s.Mix(Click(2800, 0.004f, rng, 0.3f), 0);
    return s;
}

Signal BallLaunch() {
    Rng rng(105);
    Signal s = Noise(Sweep(NoiseShape::Bandpass, 700, 5000, 0.12f, 2.0f, {0.02f, 0.06f, 0, 0.05f}),
                     0.12, rng);
    Patch p;
    p.env = {0.01f, 0.05f, 0, 0.04f};
    p.glide = 12;
    // Equal to the sweep time of the noise above, so tone and noise rise together.
    p.glideTime = 0.12f;
    s.Mix(Note(p, 500, 0.1, 0.35f), 0);
    return s;
}

Signal AddBall() {
    Patch c = Chime();
    c.env = {0.001f, 0.18f, 0, 0.2f};
    // E6, then B6 a fifth higher, then a faint E7 that enters while B6 is still held.
    Signal s = Note(c, MidiToHz(88), 0.07, 0.8f);
    s.Mix(Note(c, MidiToHz(95), 0.25, 0.9f), 0.07);
    s.Mix(Note(c, MidiToHz(100), 0.15, 0.3f), 0.14);
    return Room(s, 0.2f);
}

Signal BlockDown() {
    Rng rng(107);
    Signal s = Noise(Sweep(NoiseShape::Lowpass, 2600, 400, 0.3f, 0.9f, {0.06f, 0.12f, 0, 0.12f}),
                     0.2, rng, 0.8f);
    Patch thud;
    thud.env = {0.003f, 0.08f, 0, 0.08f};
    thud.glide = -12;
    thud.glideTime = 0.1f;
    thud.fmRatio = 1;
    thud.fmIndex = 1.0f;
    thud.fmDecay = 0.04f;
    // Comes in at 0.07 s, while the falling noise is still going, so the slide seems to end in a
    // landing.
    s.Mix(Note(thud, 160, 0.1, 0.8f), 0.07);
    return s;
}

Signal BallComeBack() {
    Patch p;
    p.env = {0.002f, 0.05f, 0, 0.04f};
    p.glide = 7;
    p.glideTime = 0.06f;
    p.fmRatio = 1;
    p.fmIndex = 0.4f;
    return Note(p, 660, 0.08);
}

Signal BallComeBackLast() {
    Patch p;
    p.env = {0.002f, 0.12f, 0, 0.12f};
    p.fmRatio = 1;
    p.fmIndex = 0.6f;
    p.fmDecay = 0.05f;
    // E5 and then B5, a fifth up: two notes and some room set the last ball apart from the single
    // dry note of BallComeBack.
    return Room(Seq(p, {76, 83}, 0.08, 0.12, 0.8f), 0.15f);
}

Signal Swipe() {
    Rng rng(109);
    return Noise(Sweep(NoiseShape::Bandpass, 500, 3800, 0.22f, 1.2f, {0.06f, 0.1f, 0, 0.1f}), 0.18,
                 rng);
}

Signal Equip() {
    Rng rng(110);
    Signal s = Noise(Sweep(NoiseShape::Highpass, 3000, 3000, 1, 0.8f, {0.0005f, 0.005f, 0, 0.005f}),
                     0.008, rng, 0.6f);
    Patch clunk;
    clunk.env = {0.001f, 0.03f, 0, 0.03f};
    clunk.pitchDrop = 12;
    clunk.pitchDecay = 0.008f;
    s.Mix(Note(clunk, 200, 0.04, 0.4f), 0);
    Patch b = Bell();
    b.env = {0.001f, 0.25f, 0, 0.25f};
    // C6 and G6, an open fifth without a third, 0.01 s behind the click and the clunk.
    s.Mix(ChordOf(b, {84, 91}, 0.2, 0.5f), 0.01);
    return Room(s, 0.15f);
}

Signal LevelUp() {
    Rng rng(111);
    Patch brass = Brass();
    // G4, C5 and E5 start at 0, 0.11 and 0.22 s, which puts the next beat at 0.33. The chord,
    // bells, timpani and cymbal below all land there, so a new step means changing their times
    // too.
    Signal s = Seq(brass, {67, 72, 76}, 0.11, 0.09, 0.5f);
    s.Mix(ChordOf(brass, {72, 76, 79, 84}, 0.75, 0.45f), 0.33);
    s.Mix(Seq(Bell(), {96, 100, 103}, 0.05, 0.2, 0.2f), 0.33);
    Patch timpani;
    timpani.env = {0.002f, 0.4f, 0, 0.2f};
    timpani.pitchDrop = 5;
    timpani.pitchDecay = 0.03f;
    s.Mix(Note(timpani, 98, 0.4, 0.45f), 0.33);
    s.Mix(Cymbal(1.0f, rng), 0.33, 0.2f);
    return Room(s, 0.25f, 0.6f);
}

Signal Coin() {
    Patch p;
    p.wave = Wave::Square;
    p.cutoff = 6000;
    p.env = {0.001f, 0.5f, 0, 0.01f};
    // B5 is held for 0.07 s and E6, a fourth higher, follows at exactly that time, so the two join
    // without a gap.
    Signal s = Note(p, MidiToHz(83), 0.07, 0.5f);
    // The first note is already rendered, so changing the patch here affects only the second.
    p.env = {0.001f, 0.2f, 0, 0.15f};
    s.Mix(Note(p, MidiToHz(88), 0.3, 0.5f), 0.07);
    Patch body;
    body.env = {0.001f, 0.2f, 0, 0.15f};
    s.Mix(Note(body, MidiToHz(88), 0.3, 0.3f), 0.07);
    return s;
}

Signal Gem() {
    Patch g;
    g.fmRatio = 3;
    g.fmIndex = 1.2f;
    g.fmDecay = 0.05f;
    g.fmSustain = 0.2f;
    g.env = {0.001f, 0.25f, 0, 0.25f};
    // C6 up to E7 through a C major chord; the last note starts at 0.14 s, just after the C8
    // shimmer enters at 0.12.
    Signal s = Seq(g, {84, 88, 91, 96, 100}, 0.035, 0.15, 0.5f);
    Patch shimmer;
    shimmer.env = {0.05f, 0.3f, 0, 0.2f};
    shimmer.tremolo = 0.8f;
    shimmer.tremoloRate = 14;
    s.Mix(Note(shimmer, MidiToHz(108), 0.3, 0.12f), 0.12);
    return Room(s, 0.3f);
}

Signal Error() {
    Patch e;
    e.wave = Wave::Square;
    e.cutoff = 1400;
    e.detuneCents = 12;
    e.env = {0.003f, 0.1f, 0.6f, 0.04f};
    // D4 and then G sharp 3, six semitones lower: a tritone, which sounds unsettled. The first is
    // held for 0.11 s and the second waits until 0.14.
    Signal s = Note(e, MidiToHz(62), 0.11, 0.7f);
    s.Mix(Note(e, MidiToHz(56), 0.16, 0.7f), 0.14);
    return s;
}

Signal GetSkin() {
    Rng rng(116);
    Patch b = Bell();
    b.env = {0.001f, 0.4f, 0, 0.4f};
    // A C major seventh chord (C, E, G, B) climbed twice, from C5 to B6, with starts 0.05 s apart.
    // The pad below holds the same four notes an octave under the first climb.
    Signal s = Seq(b, {72, 76, 79, 83, 84, 88, 91, 95}, 0.05, 0.2, 0.35f, 1.03f);
    Patch pad = WarmPad();
    pad.env = {0.15f, 1.0f, 0.8f, 0.4f};
    s.Mix(ChordOf(pad, {60, 64, 67, 71}, 0.7, 0.15f), 0);
    s.Mix(Noise(Sweep(NoiseShape::Highpass, 6000, 6000, 1, 0.7f, {0.2f, 0.2f, 0, 0.3f}), 0.3, rng,
                0.08f),
          0.3);
    return Room(s, 0.35f, 0.6f);
}

Signal Lucky() {
    Rng rng(117);
    Patch c = Chime();
    Signal s = Seq(c, {79, 83, 86, 91}, 0.055, 0.1, 0.5f);
    // Starts a trill of six notes, alternating 91 and 93, from 0.22 s, where a fifth arpeggio note
    // would have fallen (4 x 0.055). The level falls by a tenth each time, from 0.35 to about
    // 0.21.
    float level = 0.35f;
    for (int k = 0; k < 6; ++k, level *= 0.9f)
        s.Mix(Note(c, MidiToHz(k % 2 ? 93 : 91), 0.04, level), 0.22 + 0.045 * k);
    s.Mix(Noise(Sweep(NoiseShape::Highpass, 7000, 7000, 1, 0.7f, {0.1f, 0.2f, 0, 0.2f}), 0.3, rng,
                0.06f),
          0.2);
    return Room(s, 0.25f);
}

// Bonus stingers climb in key, length and weight with the bonus: more notes, then brass, then a
// drum roll and a cymbal.
Signal AllClearBonus(int tier) {
    Rng rng(120 + tier);
    // Each tier moves the key up a whole tone: 72, 74, 76.
    const double key = 72 + 2 * tier;
    const double steps[] = {0, 4, 7, 12, 16, 19, 24};
    // 3, 5 or 7 notes. Tier 2 uses all seven entries of steps, so a higher tier needs a longer
    // table.
    const int count = 3 + 2 * tier;
    const double step = 0.075 - 0.01 * tier;
    Signal s;
    Patch c = Chime();
    for (int i = 0; i < count; ++i)
        s.Mix(Note(c, MidiToHz(key + steps[i]), 0.1, 0.45f + 0.03f * i), step * i);
    // The beat after the last arpeggio note: about 0.225, 0.325 and 0.385 s for tiers 0, 1 and 2.
    // The chord, bass and drums hang on it.
    const double hit = step * count;
    const Patch chordPatch = tier == 0 ? EPiano() : Brass();
    s.Mix(ChordOf(chordPatch, {key, key + 4, key + 7, key + 12}, 0.3 + 0.15 * tier, 0.3f), hit);
    if (tier >= 1) s.Mix(Note(SineBass(), MidiToHz(key - 24), 0.3 + 0.15 * tier, 0.6f), hit);
    if (tier >= 2) {
        // The roll leads into the hit, from 0.32 s before it to 0.04 s before, with levels from
        // 0.12 to 0.40. At tier 2 it begins at 0.065 s; a hit earlier than 0.32 s would give it a
        // negative start.
        for (int i = 0; i < 8; ++i)
            s.Mix(Snare(0.3f, rng), hit - 0.04 * (8 - i), 0.12f + 0.04f * i);
        s.Mix(Cymbal(1.2f, rng), hit, 0.3f);
        s.Mix(Kick(0), hit, 0.5f);
    }
    return Room(s, 0.25f, 0.5f);
}

Signal BallCollect() {
    Patch p;
    p.fmRatio = 3;
    p.fmIndex = 0.6f;
    p.fmDecay = 0.02f;
    p.pitchDrop = 2;
    p.pitchDecay = 0.01f;
    p.env = {0.001f, 0.05f, 0, 0.05f};
    return Note(p, 1320, 0.08);
}

// A brick breaking: a woody knock that drops in pitch, its octave ringing briefly, and a crack.
Signal BrickPop(double midi, int variant) {
    // The variant is below 7, so no two pairs of whole note and variant share a seed: note 72
    // gives 704 to 706, and note 76 starts at 732.
    Rng rng(200 + uint64_t(midi) * 7 + variant);
    // One entry for each variant, so variant must be 0, 1 or 2. The small offsets in pitch keep
    // repeated breaks from sounding identical.
    const double detune[] = {-0.25, 0.0, 0.3};
    const double hz = MidiToHz(midi + detune[variant]);
    Patch p;
    p.pitchDrop = 12.0f + 2.0f * variant;
    p.pitchDecay = 0.006f + 0.001f * variant;
    p.fmRatio = 1.5f;
    p.fmIndex = 2.0f;
    p.fmDecay = 0.008f;
    p.env = {0.0008f, 0.05f + 0.01f * variant, 0, 0.05f};
    Signal s = Note(p, hz, 0.07, 0.8f);
    Patch ting;
    ting.env = {0.001f, 0.08f, 0, 0.06f};
    s.Mix(Note(ting, hz * 2, 0.06, 0.25f), 0);
    // Three times the pitch, kept between 2000 and 9000 Hz. Note 72 at 523 Hz would give 1570 and
    // is raised to 2000; note 88 at 1319 Hz gives about 3956 and stays.
    const float crack = float(std::min(9000.0, std::max(2000.0, hz * 3)));
    s.Mix(Click(crack, 0.008f + 0.002f * variant, rng, 0.5f, 1.5f), 0);
    return s;
}

Signal BlockDestroyBig() {
    Rng rng(130);
    Signal s = Noise(Sweep(NoiseShape::Lowpass, 7000, 300, 0.35f, 0.8f, {0.001f, 0.15f, 0, 0.2f}),
                     0.25, rng);
    Patch thump;
    thump.pitchDrop = 12;
    thump.pitchDecay = 0.03f;
    thump.env = {0.001f, 0.12f, 0, 0.1f};
    thump.fmRatio = 1;
    thump.fmIndex = 1.2f;
    thump.fmDecay = 0.05f;
    s.Mix(Note(thump, 120, 0.15, 0.8f), 0);
    // The ordinary brick sound is reused inside the big one, which ties the two together; a change
    // to BrickPop is heard here as well.
    s.Mix(BrickPop(84, 1), 0, 0.6f);
    // Debris: eight short clicks of random pitch and level, scattered between 0.05 and 0.35 s.
    for (int i = 0; i < 8; ++i)
        s.Mix(Click(float(rng.Range(2500, 6000)), 0.004f, rng, float(rng.Range(0.15, 0.35)), 1.5f),
              rng.Range(0.05, 0.35));
    return Room(s, 0.2f);
}

Signal HomeStart() {
    Rng rng(131);
    Signal s = Noise(Sweep(NoiseShape::Bandpass, 300, 6000, 0.25f, 1.5f, {0.2f, 0.05f, 0, 0.08f}),
                     0.2, rng, 0.5f);
    // Both chords land at 0.2 s, the length given to the rising noise before them, so the noise
    // works as a run-up.
    s.Mix(ChordOf(Brass(), {72, 76, 79, 84}, 0.15, 0.3f), 0.2);
    s.Mix(ChordOf(Chime(), {84, 91}, 0.3, 0.2f), 0.2);
    return Room(s, 0.25f);
}

// Pause plays 79 then 74 and resume the same pair reversed, so the two are heard as opposites. The
// second note starts at 0.08 s, after the 0.06 s hold of the first.
Signal TwoNotes(double first, double second) {
    Patch p;
    p.wave = Wave::Triangle;
    p.fmRatio = 1;
    p.fmIndex = 0.3f;
    p.env = {0.003f, 0.08f, 0, 0.06f};
    Signal s = Note(p, MidiToHz(first), 0.06, 0.7f);
    s.Mix(Note(p, MidiToHz(second), 0.1, 0.7f), 0.08);
    return s;
}

Signal ContinueDefault() {
    Patch b = Bell();
    b.fmIndex = 1.5f;
    b.env = {0.002f, 0.6f, 0, 0.5f};
    Signal s = Note(b, MidiToHz(81), 0.2, 0.6f);
    // E5 enters at 0.18 s, shortly before the 0.2 s hold of A5 ends, so the falling fourth is tied
    // and not broken.
    s.Mix(Note(b, MidiToHz(76), 0.4, 0.6f), 0.18);
    return Room(s, 0.3f);
}

Signal NewHighScore() {
    Rng rng(140);
    Patch brass = Brass();
    struct Step {
        double midi, at, hold;
    };
    // C5, E5, G5, C6, G5 and a long C6. The last one starts at 0.72 s, and the chord, chimes,
    // cymbal, final kick and low bass note below are all set to that time; moving it means moving
    // them.
    const Step tune[] = {{72, 0, 0.09},   {76, 0.12, 0.09}, {79, 0.24, 0.09},
                         {84, 0.36, 0.2}, {79, 0.6, 0.09},  {84, 0.72, 0.6}};
    Signal s;
    for (const Step& t : tune) s.Mix(Note(brass, MidiToHz(t.midi), t.hold, 0.45f), t.at);
    s.Mix(ChordOf(brass, {72, 76, 79}, 0.6, 0.25f), 0.72);
    s.Mix(Seq(Chime(), {96, 100, 103, 108}, 0.05, 0.15, 0.2f), 0.72);
    // Four snares at 0.60, 0.63, 0.66 and 0.69 s, growing from 0.2 to 0.44, push into the final
    // beat.
    for (int i = 0; i < 4; ++i) s.Mix(Snare(0.2f, rng), 0.6 + 0.03 * i, 0.2f + 0.08f * i);
    s.Mix(Cymbal(1.2f, rng), 0.72, 0.3f);
    for (double at : {0.0, 0.36, 0.72}) s.Mix(Kick(0.2f), at, 0.5f);
    const Patch bass = SineBass();
    s.Mix(Note(bass, MidiToHz(48), 0.3, 0.5f), 0);
    s.Mix(Note(bass, MidiToHz(55), 0.2, 0.5f), 0.36);
    s.Mix(Note(bass, MidiToHz(48), 0.6, 0.5f), 0.72);
    return Room(s, 0.25f, 0.5f);
}

Signal GameOverDefault() {
    Patch lead = Flute();
    lead.cutoff = 1800;
    lead.env = {0.02f, 0.5f, 0.6f, 0.15f};
    Signal s;
    // With the closing C4 this is G, F, E flat, D, C: a C minor scale walking down. The steps are
    // 0.22 s, but the C comes at 0.9 instead of 0.88, a slight hesitation before the C minor
    // chord.
    const double notes[] = {67, 65, 63, 62};
    for (int i = 0; i < 4; ++i) s.Mix(Note(lead, MidiToHz(notes[i]), 0.18, 0.5f), 0.22 * i);
    s.Mix(Note(lead, MidiToHz(60), 0.6, 0.5f), 0.9);
    s.Mix(ChordOf(WarmPad(), {48, 51, 55}, 0.6, 0.2f), 0.9);
    s.Mix(Note(SineBass(), MidiToHz(36), 0.6, 0.4f), 0.9);
    return Room(s, 0.3f, 0.5f);
}

Signal Revival() {
    Rng rng(142);
    Patch rise;
    rise.glide = 24;
    rise.glideTime = 0.8f;
    rise.fmRatio = 2;
    rise.fmIndex = 0.8f;
    rise.tremolo = 0.3f;
    rise.tremoloRate = 12;
    rise.env = {0.1f, 0.8f, 0.6f, 0.2f};
    // The tone, its glide and the noise below all run for 0.8 s, and the chords enter at exactly
    // that point; the lengths and the start times have to change together.
    Signal s = Note(rise, 300, 0.8, 0.4f);
    s.Mix(Noise(Sweep(NoiseShape::Bandpass, 400, 8000, 0.8f, 2.0f, {0.4f, 0.3f, 0.3f, 0.2f}), 0.8,
                rng, 0.3f),
          0);
    s.Mix(ChordOf(Chime(), {84, 88, 91, 96}, 0.35, 0.3f), 0.8);
    s.Mix(ChordOf(WarmPad(), {72, 76, 79}, 0.3, 0.15f), 0.8);
    return Room(s, 0.35f, 0.5f);
}

// The score counter's tick, repeated while the number runs up: one tick per period, silent at
// both ends so it loops without a seam.
Signal ScoreTick() {
    Patch p;
    p.fmRatio = 2.5f;
    p.fmIndex = 1.0f;
    p.fmDecay = 0.004f;
    p.env = {0.0005f, 0.008f, 0, 0.02f};
    // The length is the loop's period: one tick every 0.06 s, or about 17 a second.
    Signal s = Signal::Seconds(0.06);
    s.Mix(Note(p, 2000, 0.025), 0);
    // Brings the last 0.01 s down to silence, so that the jump back to the start does not click.
    s.FadeOut(0.01);
    return s;
}

Signal RocketCool() {
    Rng rng(150);
    Signal s = Noise(Sweep(NoiseShape::Bandpass, 9000, 2500, 0.6f, 3.0f, {0.05f, 0.4f, 0, 0.3f}),
                     0.4, rng, 0.35f);
    Patch p;
    p.fmRatio = 3;
    p.fmIndex = 1.0f;
    p.fmDecay = 0.2f;
    p.fmSustain = 0.3f;
    p.vibrato = 0.2f;
    p.vibratoRate = 7;
    p.vibratoDelay = 0;
    p.env = {0.005f, 0.5f, 0, 0.35f};
    // E6 and B6, an open fifth, over noise that sweeps down from 9000 to 2500 Hz.
    s.Mix(ChordOf(p, {88, 95}, 0.4, 0.3f), 0.05);
    return Room(s, 0.35f);
}

Signal RocketReady() {
    Patch charge;
    charge.wave = Wave::Saw;
    charge.detuneCents = 10;
    charge.cutoff = 800;
    charge.glide = 19;
    charge.glideTime = 0.55f;
    charge.tremolo = 0.5f;
    charge.tremoloRate = 14;
    charge.env = {0.05f, 1.0f, 0.8f, 0.05f};
    Signal s = Note(charge, 200, 0.55, 0.35f);
    // Placed at the end of the 0.55 s charge, so the chime reads as its completion.
    s.Mix(Note(Chime(), MidiToHz(91), 0.15, 0.6f), 0.55);
    return Room(s, 0.2f);
}

Signal RocketLaunch() {
    Rng rng(152);
    Signal s = Kick(-0.5f, 0.6f);
    s.Mix(Noise(Sweep(NoiseShape::Bandpass, 250, 3000, 0.35f, 1.2f, {0.05f, 0.6f, 0.4f, 0.5f}), 0.6,
                rng),
          0);
    // Takes over at 0.35 s, when the first noise has finished its sweep to 3000 Hz, and starts
    // from the same 3000 Hz before falling, so the two are heard as one pass.
    s.Mix(Noise(Sweep(NoiseShape::Bandpass, 3000, 700, 0.8f, 1.2f, {0.2f, 0.4f, 0, 0.3f}), 0.5, rng,
                0.6f),
          0.35);
    s.Mix(Noise(Sweep(NoiseShape::Lowpass, 220, 220, 1, 0.7f, {0.02f, 0.5f, 0.3f, 0.4f}), 0.6, rng,
                0.7f),
          0);
    Patch engine;
    engine.wave = Wave::Saw;
    engine.cutoff = 600;
    engine.glide = 12;
    engine.glideTime = 0.5f;
    engine.env = {0.05f, 0.5f, 0.3f, 0.3f};
    s.Mix(Note(engine, 110, 0.5, 0.15f), 0);
    return s;
}

// A camera: the shutter's two clacks a few hundredths apart, some with the flash charging after.
Signal CameraFlash(int variant) {
    // variant indexes the five-entry tables below, so it must lie between 0 and 4.
    Rng rng(160 + variant);
    const double gaps[] = {0.07, 0.09, 0.06, 0.11, 0.08};
    const float clickHz[] = {2600, 3200, 2300, 3600, 2900};
    const bool whine[] = {false, true, false, true, true};
    // Both calls draw from the same generator, one after the other, so the second clack is not a
    // copy of the first.
    auto clack = [&](float level) {
        Signal c = Noise(Sweep(NoiseShape::Bandpass, clickHz[variant], clickHz[variant], 1, 0.9f,
                               {0.0003f, 0.004f, 0, 0.004f}),
                         0.004, rng, level);
        // The blades' body: a short resonant knock under the snap.
        c.Mix(Click(1200.0f + 150.0f * variant, 0.012f, rng, 0.9f * level, 4.0f), 0);
        return c;
    };
    Signal s = clack(1.0f);
    s.Mix(clack(0.7f), gaps[variant]);
    if (whine[variant]) {
        Patch p;
        p.glide = 12;
        p.glideTime = 0.25f;
        p.env = {0.05f, 0.2f, 0, 0.1f};
        // Starts 0.02 s after the second clack, and its pitch climbs with the variant, from 2700
        // Hz for variant 1 to 3300 for variant 4.
        s.Mix(Note(p, 2500 + 200 * variant, 0.2, 0.04f), gaps[variant] + 0.02);
    }
    return Room(s, 0.12f, 0.3f, 0.3);
}

// Fixes the kind to a one-shot effect; the looping score tick is therefore added to the list
// without this helper.
SoundRecipe Effect(std::string name, float peak, std::function<Signal()> make) {
    return {std::move(name), SoundKind::Effect, peak, std::move(make)};
}

}  // namespace

// Only collects names, peaks and functions: no sound is rendered until a recipe's make is called.
std::vector<SoundRecipe> EffectRecipes() {
    std::vector<SoundRecipe> r;
    // Sounds heard many times a second sit lowest.
    r.push_back(Effect("ball_bounce", 0.45f, BallBounce));
    r.push_back(Effect("sound_common_btn_in", 0.6f,
                       [] { return ButtonClick(1200, 5, 0.025f, Wave::Sine, 102); }));
    r.push_back(Effect("sound_common_btn_close", 0.6f,
                       [] { return ButtonClick(1100, -5, 0.03f, Wave::Sine, 112); }));
    r.push_back(Effect("sound_common_btn_sub", 0.5f,
                       [] { return ButtonClick(880, 0, 0.015f, Wave::Triangle, 122); }));
    r.push_back(Effect("sound_play_sfx_in", 0.7f, PlayIn));
    r.push_back(Effect("sound_play_sfx_ball", 0.55f, BallHit));
    r.push_back(Effect("sound_play_sfx_ball_launch", 0.6f, BallLaunch));
    r.push_back(Effect("sound_play_sfx_addball", 0.7f, AddBall));
    r.push_back(Effect("sound_play_sfx_block_down", 0.55f, BlockDown));
    r.push_back(Effect("sound_play_sfx_ball_comback", 0.45f, BallComeBack));
    r.push_back(Effect("sound_play_sfx_ball_comback_last", 0.55f, BallComeBackLast));
    r.push_back(Effect("sound_common_sfx_swipe", 0.5f, Swipe));
    r.push_back(Effect("sound_skin_btn_equip", 0.7f, Equip));
    r.push_back(Effect("sound_result_sfx_levelup", 0.8f, LevelUp));
    r.push_back(Effect("sound_common_sfx_coin", 0.65f, Coin));
    r.push_back(Effect("sound_common_sfx_gem", 0.65f, Gem));
    r.push_back(Effect("sound_common_sfx_error", 0.55f, Error));
    r.push_back(Effect("sound_common_sfx_get_skinmp3", 0.75f, GetSkin));
    r.push_back(Effect("sound_play_sfx_lucky", 0.7f, Lucky));
    // Peaks of 0.7, 0.75 and 0.8. The lambda copies tier, because it may run long after the loop
    // has ended.
    for (int tier = 0; tier < 3; ++tier)
        r.push_back(Effect("sound_play_sfx_allclearbonus" + std::to_string(tier),
                           0.7f + 0.05f * tier, [tier] { return AllClearBonus(tier); }));
    r.push_back(Effect("sound_play_common_sfx_ballcollect", 0.45f, BallCollect));
    r.push_back(Effect("sound_play_sfx_block_destroy_big", 0.8f, BlockDestroyBig));
    r.push_back(Effect("sound_home_btn_start", 0.75f, HomeStart));
    r.push_back(Effect("sound_play_sfx_pause", 0.55f, [] { return TwoNotes(79, 74); }));
    r.push_back(Effect("sound_play_sfx_resume", 0.55f, [] { return TwoNotes(74, 79); }));
    r.push_back(Effect("sound_continue_sfx_default", 0.6f, ContinueDefault));
    r.push_back(Effect("sound_gameover_sfx_newhighscore", 0.8f, NewHighScore));
    r.push_back(Effect("sound_gameover_sfx_default", 0.65f, GameOverDefault));
    r.push_back(Effect("sound_play_sfx_revival", 0.75f, Revival));
    r.push_back({"sound_result_sfx_score", SoundKind::Loop, 0.5f, ScoreTick});
    r.push_back(Effect("sound_rocket_sfx_cool", 0.65f, RocketCool));
    r.push_back(Effect("sound_rocket_sfx_ready", 0.7f, RocketReady));
    r.push_back(Effect("sound_rocket_sfx_launch", 0.8f, RocketLaunch));
    // Bricks ring up a major arpeggio with their level, so a cascade of breaks sounds like a tune.
    const double brickNotes[] = {72, 76, 79, 84, 88};
    // Five levels with three variants each give 15 recipes; levels count from 1, hence the - 1 in
    // the lookup.
    for (int level = 1; level <= 5; ++level)
        for (int variant = 0; variant < 3; ++variant) {
            // Copied out of the table so that the lambda holds the value and not a reference to a
            // local array.
            const double midi = brickNotes[level - 1];
            r.push_back(Effect("sound_play_sfx_block" + std::to_string(level) + "_destory" +
                                   std::to_string(variant),
                               0.6f, [midi, variant] { return BrickPop(midi, variant); }));
        }
    // The count has to match the five-entry tables in CameraFlash.
    for (int variant = 0; variant < 5; ++variant)
        r.push_back(Effect("sound_gameover_sfx_cameraflash" + std::to_string(variant), 0.6f,
                           [variant] { return CameraFlash(variant); }));
    return r;
}

}  // namespace soundgen
