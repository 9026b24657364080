// The music: the home screen's loop and ten play loops, each its own key, tempo and band, so that
// a new game does not sound like the last. All are four to six bars, 8 to 12 seconds.
#include <string>

#include "Music.h"
#include "SoundBook.h"

namespace soundgen {

namespace {

// Each scale lists seven steps in semitones above the tonic, rising from 0 within one octave;
// chord roots are counted from the same tonic. With a tonic of 50, the third step here is note 54.
constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};
// Natural minor with its seventh raised from 10 to 11, so that the dominant chord on 7 (7, 11, 14)
// finds its major third in the scale, as Play7 needs.
constexpr std::array<int, 7> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
// Natural minor with its sixth raised from 8 to 9, which makes the chord on 5 major (5, 9, 12), as
// in Play2.
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};
// Major with its seventh lowered from 11 to 10, the root of Play4's second chord.
constexpr std::array<int, 7> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

using Q = Quality;

// Home: unhurried C major, electric piano and a bell tune.
MusicStyle Home() {
    MusicStyle s;
    s.tonic = 48;
    s.scale = kMajor;
    s.bpm = 96;
    // One chord per bar: at 96 bpm a bar of four beats lasts 2.5 s, so a pass through these four
    // takes 10 s.
    s.chords = {{0, Q::Maj7}, {7, Q::Major}, {9, Q::Min7}, {5, Q::Add9}};
    // A sixteenth lasts about 0.156 s at this tempo, so off-beats come roughly 19 ms late.
    s.swing = 0.12f;
    s.chordSound = Synth(EPiano());
    s.chordRhythm = "x.......x..x....";
    s.bassSound = Synth(SineBass());
    // The 'p' sits on the last sixteenth because it has to lead into the next bar's chord.
    s.bassRhythm = "r.....r.f...r..p";
    s.bassLevel = 0.2f;
    s.leadSound = Synth(Bell());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x...x.x...x.x...";
    s.leadLevel = 0.12f;
    s.kick = "x.......x.......";
    s.clap = "....x.......x...";
    s.hat = "..x...x...x...x.";
    s.drumLevel = 0.22f;
    s.reverbWet = 0.3f;
    s.seed = 10;
    return s;
}

// 0: A minor, driving pad with a sixteenth pluck arpeggio.
MusicStyle Play0() {
    MusicStyle s;
    s.tonic = 57;
    s.scale = kMinor;
    s.bpm = 110;
    s.chords = {{0, Q::Minor}, {8, Q::Major}, {3, Q::Major}, {10, Q::Major}};
    s.chordSound = Synth(SoftPad());
    s.chordLevel = 0.16f;
    s.bassSound = Synth(FmBass());
    s.bassRhythm = "r..r..r.r..r..r.";
    s.leadSound = Synth(SynthPluck());
    s.leadStyle = LeadStyle::ArpUpDown;
    s.leadRhythm = "xxxxxxxxxxxxxxxx";
    s.leadLevel = 0.12f;
    // Keeps the arpeggio in the chords' own register instead of the default octave above; the
    // tonic of 57 is already nine semitones over Home's.
    s.leadOctave = 0;
    s.kick = "x...x...x...x...";
    s.clap = "....x.......x...";
    s.hat = "..x...x...x...x.";
    s.seed = 20;
    return s;
}

// 1: D major chiptune, quick and bright.
MusicStyle Play1() {
    MusicStyle s;
    s.tonic = 50;
    s.scale = kMajor;
    s.bpm = 120;
    s.chords = {{0, Q::Major}, {9, Q::Minor}, {5, Q::Major}, {7, Q::Major}};
    s.chordSound = Synth(ChipStab());
    s.chordRhythm = "..x...x...x...x.";
    // Hits are four sixteenths apart, so half of that gap holds each stab for two sixteenths, 0.25
    // s at 120 bpm.
    s.chordGate = 0.5f;
    s.chordLevel = 0.1f;
    s.bassSound = Synth(TriBass());
    s.bassRhythm = "r.r.o.r.r.r.o.r.";
    s.bassLevel = 0.2f;
    s.bassGate = 0.6f;
    s.leadSound = Synth(ChipLead());
    s.leadStyle = LeadStyle::ArpUp;
    s.leadRhythm = "xxxxxxxxxxxxxxxx";
    s.leadGate = 0.6f;
    s.leadLevel = 0.08f;
    s.kick = "x.......x.......";
    s.snare = "....x.......x...";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.drumTone = 0.5f;
    s.reverbWet = 0.15f;
    s.seed = 21;
    return s;
}

// 2: E dorian, organ vamp with a flute line and walking bass.
MusicStyle Play2() {
    MusicStyle s;
    s.tonic = 52;
    s.scale = kDorian;
    s.bpm = 100;
    s.chords = {{0, Q::Min7}, {5, Q::Major}, {0, Q::Min7}, {5, Q::Dom7}};
    s.swing = 0.2f;
    s.chordSound = Synth(Organ());
    s.chordRhythm = "x.......x.......";
    s.chordLevel = 0.12f;
    s.bassSound = Synth(SineBass());
    s.bassRhythm = "r...f...o...p...";
    s.leadSound = Synth(Flute());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x..x..x.x...x.x.";
    s.leadLevel = 0.14f;
    s.kick = "x......x..x.....";
    s.snare = "....o.......x...";
    s.shaker = "x.x.x.x.x.x.x.x.";
    s.drumLevel = 0.25f;
    s.seed = 22;
    return s;
}

// 3: F major, slow and warm: pad and a high bell arpeggio.
MusicStyle Play3() {
    MusicStyle s;
    s.tonic = 53;
    s.scale = kMajor;
    s.bpm = 88;
    // No chord here has its root on the tonic, so the progression never settles and runs on into
    // its repeat.
    s.chords = {{5, Q::Add9}, {7, Q::Major}, {4, Q::Min7}, {9, Q::Minor}};
    s.chordSound = Synth(WarmPad());
    s.chordLevel = 0.14f;
    s.bassSound = Synth(SineBass());
    s.bassRhythm = "r.......r...f...";
    s.leadSound = Synth(Bell());
    s.leadStyle = LeadStyle::ArpUp;
    s.leadRhythm = "x.x.x.x.x.x.x.x.";
    s.leadLevel = 0.09f;
    s.kick = "x.........x.....";
    s.hat = ".......o.......o";
    s.shaker = "..x...x...x...x.";
    s.drumLevel = 0.2f;
    s.reverbWet = 0.35f;
    s.reverbSize = 0.7f;
    s.seed = 23;
    return s;
}

// 4: G mixolydian, strummed strings and marimba over busy hats.
MusicStyle Play4() {
    MusicStyle s;
    s.tonic = 55;
    s.scale = kMixolydian;
    s.bpm = 116;
    // The closing Sus4 swaps the third for a fourth (0, 5, 7), a tension that the plain major
    // chord resolves when the progression starts again.
    s.chords = {{0, Q::Major}, {10, Q::Major}, {5, Q::Major}, {0, Q::Sus4}};
    s.chordSound = String(0.6f, 1.2f);
    s.chordRhythm = "x..x..x...x..x..";
    s.chordLevel = 0.2f;
    // Spreads a three-note chord over 24 ms, low to high.
    s.strum = 0.012f;
    s.bassSound = Synth(SawBass());
    s.bassRhythm = "r.r..r.r.r..f.r.";
    s.bassGate = 0.6f;
    s.bassLevel = 0.22f;
    s.leadSound = Synth(Marimba());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x.xx.x.x.xx.x...";
    s.leadLevel = 0.16f;
    // The same pattern as chordRhythm, so kick and strum land together; change one and the other
    // should follow.
    s.kick = "x..x..x...x..x..";
    s.snare = "....x.......x..o";
    s.hat = "xoxoxoxoxoxoxoxo";
    s.drumLevel = 0.26f;
    s.seed = 24;
    return s;
}

// 5: B minor, half-time electric piano and bell.
MusicStyle Play5() {
    MusicStyle s;
    s.tonic = 47;
    s.scale = kMinor;
    s.bpm = 92;
    s.chords = {{0, Q::Min7}, {5, Q::Min7}, {10, Q::Major}, {3, Q::Maj7}};
    s.chordSound = Synth(EPiano());
    s.chordRhythm = "x.....x.........";
    s.chordLevel = 0.2f;
    s.bassSound = Synth(SawBass());
    s.bassRhythm = "r.......r..r....";
    s.bassLevel = 0.2f;
    s.leadSound = Synth(Bell());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x...x...x.x.x...";
    s.leadLevel = 0.1f;
    s.kick = "x.........x.....";
    // A single backbeat at step 8, where other tracks hit at 4 and 12, gives the half-time feel
    // without a slower bpm.
    s.snare = "........x.......";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.drumTone = -0.3f;
    s.seed = 25;
    return s;
}

// 6: E-flat major, marimba arpeggio over a pad, plucked bass.
MusicStyle Play6() {
    MusicStyle s;
    s.tonic = 51;
    s.scale = kMajor;
    s.bpm = 104;
    // Roots 8 and 10 are borrowed from the parallel minor and lie outside kMajor, so a lead taken
    // from the scale could clash with these two bars.
    s.chords = {{0, Q::Major}, {4, Q::Minor}, {8, Q::Add9}, {10, Q::Major}};
    s.chordSound = Synth(WarmPad());
    s.chordLevel = 0.12f;
    s.bassSound = String(0.4f, 0.8f);
    s.bassRhythm = "r..r..r.r..r..r.";
    s.bassLevel = 0.35f;
    s.leadSound = Synth(Marimba());
    s.leadStyle = LeadStyle::ArpUpDown;
    s.leadRhythm = "x.xxx.xxx.xxx.xx";
    s.leadLevel = 0.13f;
    s.kick = "x.......x.......";
    s.clap = "....x.......x...";
    s.shaker = "x.x.x.x.x.x.x.x.";
    s.seed = 26;
    return s;
}

// 7: C-sharp minor, the slowest: soft pad, a bell tune, barely any drums.
MusicStyle Play7() {
    MusicStyle s;
    s.tonic = 49;
    s.scale = kHarmonicMinor;
    s.bpm = 84;
    s.chords = {{0, Q::Minor}, {8, Q::Major}, {5, Q::Minor}, {7, Q::Dom7}};
    s.chordSound = Synth(SoftPad());
    s.chordLevel = 0.15f;
    s.bassSound = Synth(SineBass());
    s.bassRhythm = "r.......r.......";
    s.bassLevel = 0.17f;
    s.leadSound = Synth(Bell());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x.....x...x.....";
    s.leadLevel = 0.12f;
    s.kick = "x...........x...";
    s.shaker = "....x.......x...";
    s.drumLevel = 0.2f;
    s.reverbWet = 0.35f;
    s.reverbSize = 0.75f;
    s.seed = 27;
    return s;
}

// 8: B-flat major at a gallop, six bars of chiptune.
MusicStyle Play8() {
    MusicStyle s;
    // B-flat taken down an octave to 46, the lowest tonic of the set.
    s.tonic = 58 - 12;
    s.scale = kMajor;
    s.bpm = 150;
    // Six bars because the tempo is quick: at 1.6 s a bar they last 9.6 s, where four would last
    // only 6.4 s.
    s.chords = {{0, Q::Major}, {7, Q::Major}, {9, Q::Minor},
                {4, Q::Minor}, {5, Q::Major}, {7, Q::Sus4}};
    s.chordSound = Synth(ChipStab());
    s.chordRhythm = "x...x...x...x...";
    s.chordGate = 0.4f;
    s.chordLevel = 0.09f;
    s.bassSound = Synth(TriBass());
    s.bassRhythm = "r.o.r.o.r.o.r.o.";
    s.bassLevel = 0.2f;
    s.bassGate = 0.7f;
    s.leadSound = Synth(ChipLead());
    s.leadStyle = LeadStyle::Melody;
    s.leadRhythm = "x.x.x.x.x.xx..x.";
    s.leadLevel = 0.1f;
    s.kick = "x...x...x...x...";
    s.snare = "....x.......x...";
    s.hat = "..x...x...x...x.";
    s.drumTone = 0.6f;
    s.reverbWet = 0.15f;
    s.seed = 28;
    return s;
}

// 9: F-sharp minor descending to its dominant, plucked strings over low brass.
MusicStyle Play9() {
    MusicStyle s;
    s.tonic = 54;
    s.scale = kMinor;
    s.bpm = 98;
    // The last chord is major although kMinor has 10 and not 11 for its third; that raised note
    // pulls back to the tonic at the repeat.
    s.chords = {{0, Q::Minor}, {10, Q::Major}, {8, Q::Major}, {7, Q::Major}};
    // A local copy is reshaped for chords held nearly a whole bar, with a lower cutoff and much
    // less cutoffEnv than the preset (0.5 against 2.5). Brass itself stays as it is for other
    // users.
    Patch brass = Brass();
    brass.env = {0.2f, 1.0f, 0.7f, 0.4f};
    brass.cutoff = 700;
    brass.cutoffEnv = 0.5f;
    s.chordSound = Synth(brass);
    s.chordLevel = 0.1f;
    s.bassSound = Synth(FmBass());
    s.bassRhythm = "r..r..r.r..r..r.";
    s.leadSound = String(0.7f, 1.0f);
    s.leadStyle = LeadStyle::ArpUpDown;
    s.leadRhythm = "x.x.x.x.x.x.x.x.";
    s.leadLevel = 0.2f;
    s.leadOctave = 0;
    s.kick = "x.....x...x.....";
    s.clap = "....x.......x...";
    s.shaker = "x.xxx.xxx.xxx.xx";
    s.drumTone = -0.5f;
    s.seed = 29;
    return s;
}

// The recipe captures the function and not a finished style, so listing the tracks renders
// nothing: the style is built when make is called. Finish scales to the 0.08 average first; a
// track whose peak is more than 6.25 times its average then hits the 0.5 ceiling and ends up
// quieter than the others.
SoundRecipe Music(std::string name, MusicStyle (*style)()) {
    // Every track at one average level (about -22 dBFS), never peaking above -6 dBFS: under the
    // effects, whose peaks reach -2 to -7 dBFS over short sounds.
    return {std::move(name), SoundKind::Loop, 0.5f, [style] { return RenderMusic(style()); },
            0.08f};
}

}  // namespace

std::vector<SoundRecipe> MusicRecipes() {
    std::vector<SoundRecipe> r;
    r.push_back(Music("sound_home_bgm", Home));
    MusicStyle (*const plays[])() = {Play0, Play1, Play2, Play3, Play4,
                                     Play5, Play6, Play7, Play8, Play9};
    // A track's place in `plays` becomes the number in its name, so reordering the array changes
    // which music each name gives. The bound of 10 must match the array's length when a track is
    // added or removed.
    for (int i = 0; i < 10; ++i) r.push_back(Music("sound_play_bgm" + std::to_string(i), plays[i]));
    return r;
}

}  // namespace soundgen
