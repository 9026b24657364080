#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Filter.h"
#include "Reverb.h"

namespace soundgen {

namespace {

std::vector<int> Intervals(Quality q) {
    switch (q) {
        case Quality::Major:
            return {0, 4, 7};
        case Quality::Minor:
            return {0, 3, 7};
        case Quality::Maj7:
            return {0, 4, 7, 11};
        case Quality::Min7:
            return {0, 3, 7, 10};
        case Quality::Dom7:
            return {0, 4, 7, 10};
        case Quality::Sus2:
            return {0, 2, 7};
        case Quality::Sus4:
            return {0, 5, 7};
        case Quality::Add9:
            return {0, 4, 7, 14};
    }
    return {0, 4, 7};
}

int Wrap12(int n) {
    return ((n % 12) + 12) % 12;
}

// Close voicing around the middle register: every chord lands in the same octave, so changes move
// by small steps instead of jumping.
std::vector<int> Voicing(const MusicStyle& s, const Chord& c) {
    const int low = s.tonic + 11;
    std::vector<int> notes;
    for (int iv : Intervals(c.quality)) notes.push_back(low + Wrap12(s.tonic + c.root + iv - low));
    std::sort(notes.begin(), notes.end());
    return notes;
}

int BassNote(const MusicStyle& s, const Chord& c) {
    return s.tonic - 12 + Wrap12(c.root);
}

bool InScale(const MusicStyle& s, int midi) {
    const int pc = Wrap12(midi - s.tonic);
    return std::find(s.scale.begin(), s.scale.end(), pc) != s.scale.end();
}

struct Hit {
    size_t step;  // sixteenths from the loop start
    char mark;
    size_t length;  // sixteenths to the next hit, across the loop's end
};

std::vector<Hit> Hits(const std::string& rhythm, size_t bars) {
    std::vector<Hit> hits;
    if (rhythm.empty()) return hits;
    for (size_t bar = 0; bar < bars; ++bar)
        for (size_t i = 0; i < 16 && i < rhythm.size(); ++i)
            if (rhythm[i] != '.') hits.push_back({bar * 16 + i, rhythm[i], 0});
    const size_t total = bars * 16;
    for (size_t i = 0; i < hits.size(); ++i) {
        const size_t next = hits[(i + 1) % hits.size()].step;
        hits[i].length = (next + total - hits[i].step) % total;
        if (hits[i].length == 0) hits[i].length = total;
    }
    return hits;
}

// The tune: chord tones on the beats, steps through the scale between them. Odd bars answer even
// ones with the same random choices, so the line has a shape that repeats.
class Melody {
public:
    explicit Melody(const MusicStyle& s) : s(s) {}

    int Next(size_t step, const Chord& chord, Rng& rng) {
        const bool strong = step % 4 == 0;
        if (strong) {
            std::vector<int> pcs;
            for (int iv : Intervals(chord.quality)) pcs.push_back(Wrap12(chord.root + iv));
            int best = degree, bestDistance = 99;
            const int jitter = rng.Below(3) - 1;
            for (int k = 0; k <= 11; ++k) {
                if (std::find(pcs.begin(), pcs.end(), s.scale[k % 7]) == pcs.end()) continue;
                const int d = std::abs(k - (degree + jitter));
                if (d < bestDistance) best = k, bestDistance = d;
            }
            degree = best;
        } else {
            static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2, 0};
            degree += kMoves[rng.Below(7)];
            if (degree > 9) degree -= 2;
            if (degree < 2) degree += 2;
        }
        return s.tonic + s.leadOctave + 12 * (degree / 7) + s.scale[degree % 7];
    }

private:
    const MusicStyle& s;
    int degree = 4;
};

float Humanise(Rng& rng) {
    return float(0.9 + 0.2 * rng.Unit());
}

}  // namespace

// The parts of the band, for the arrangement.
enum class Part { Chords, Bass, Lead, Kick, Snare, Clap, Hat, Shaker };

// A track runs at least this long before it repeats: a progression of a few bars, looped as it
// is, comes round every ten seconds and wears thin within a game.
constexpr double kMinLoopSeconds = 60;

// Which parts play in each pass of the progression: an intro of chords, bass and the light kit,
// a breakdown in the middle without bass and the heavy drums, the whole band elsewhere.
bool Plays(Part part, size_t pass, size_t passes) {
    const bool heavy = part == Part::Kick || part == Part::Snare || part == Part::Clap;
    if (pass == 0) return part != Part::Lead && !heavy;
    if (passes >= 4 && pass == passes / 2)
        return part == Part::Chords || part == Part::Lead || part == Part::Hat;
    return true;
}

Signal RenderMusic(const MusicStyle& s) {
    const size_t progression = s.chords.size();
    const size_t step = size_t(std::lround(kRate * 60.0 / s.bpm / 4.0));  // frames a sixteenth
    const double passSeconds = double(progression * 16 * step) / kRate;
    const size_t passes = size_t(std::ceil(kMinLoopSeconds / passSeconds));
    const size_t bars = progression * passes;
    const size_t loop = bars * 16 * step;
    auto plays = [&](Part part, size_t globalStep) {
        return Plays(part, globalStep / 16 / progression, passes);
    };
    const double stepSeconds = double(step) / kRate;
    Signal out(loop);
    Rng rng(s.seed);
    auto frameOf = [&](size_t globalStep) {
        size_t f = globalStep * step;
        if (globalStep % 2 == 1) f += size_t(s.swing * float(step));
        return f;
    };
    auto chordAt = [&](size_t globalStep) -> const Chord& {
        return s.chords[globalStep / 16 % progression];
    };

    for (const Hit& h : Hits(s.chordRhythm, bars)) {
        if (!plays(Part::Chords, h.step)) continue;
        const std::vector<int> notes = Voicing(s, chordAt(h.step));
        const double hold = h.length * stepSeconds * s.chordGate;
        for (size_t j = 0; j < notes.size(); ++j) {
            Signal n =
                Play(s.chordSound, MidiToHz(notes[j]), hold, s.chordLevel * Humanise(rng), rng);
            out.MixFrames(n, frameOf(h.step) + Signal::Frames(s.strum * double(j)));
        }
    }

    for (const Hit& h : Hits(s.bassRhythm, bars)) {
        if (!plays(Part::Bass, h.step)) continue;
        const Chord& chord = chordAt(h.step);
        int note = BassNote(s, chord);
        if (h.mark == 'f') note += 7;
        if (h.mark == 'o') note += 12;
        if (h.mark == 'p') {
            const int next = BassNote(s, chordAt(h.step / 16 * 16 + 16));
            note = InScale(s, next - 2) ? next - 2 : next - 1;
        }
        const double hold = h.length * stepSeconds * s.bassGate;
        out.MixFrames(Play(s.bassSound, MidiToHz(note), hold, s.bassLevel * Humanise(rng), rng),
                      frameOf(h.step));
    }

    if (s.leadStyle != LeadStyle::None) {
        Melody melody(s);
        size_t counter = 0;
        size_t lastBar = SIZE_MAX;
        for (const Hit& h : Hits(s.leadRhythm, bars)) {
            if (!plays(Part::Lead, h.step)) continue;
            const size_t bar = h.step / 16;
            const Chord& chord = chordAt(h.step);
            if (bar != lastBar) counter = 0, lastBar = bar;
            int note;
            if (s.leadStyle == LeadStyle::Melody) {
                // Re-seeded per bar so bars 1 and 3 (and 2 and 4) make the same choices; every
                // other pass sings a second line.
                const size_t pass = bar / progression;
                Rng bars2(s.seed * 7919 + bar % 2 * 104729 + h.step % 16 + pass % 2 * 15485863);
                note = melody.Next(h.step, chord, bars2);
            } else {
                std::vector<int> arp = Voicing(s, chord);
                const size_t n = arp.size();
                for (size_t j = 0; j < n; ++j) arp.push_back(arp[j] + 12);
                size_t k = counter++;
                const size_t m = arp.size();
                if (s.leadStyle == LeadStyle::ArpDown)
                    k = m - 1 - k % m;
                else if (s.leadStyle == LeadStyle::ArpUpDown) {
                    k %= 2 * m - 2;
                    if (k >= m) k = 2 * m - 2 - k;
                } else
                    k %= m;
                note = arp[k] + s.leadOctave;
            }
            const float accent = h.step % 4 == 0 ? 1.0f : 0.8f;
            const double hold = h.length * stepSeconds * s.leadGate;
            out.MixFrames(
                Play(s.leadSound, MidiToHz(note), hold, s.leadLevel * accent * Humanise(rng), rng),
                frameOf(h.step));
        }
    }

    // The kit is rendered once; a few takes of each noisy hit keep repeats from sounding stamped.
    Rng kit(s.seed + 17);
    const float tone = s.drumTone;
    struct Drum {
        const std::string* rhythm;
        std::vector<Signal> takes;
        Part part;
    };
    std::vector<Drum> parts;
    parts.push_back({&s.kick, {Kick(tone)}, Part::Kick});
    parts.push_back({&s.snare, {Snare(tone, kit), Snare(tone, kit)}, Part::Snare});
    parts.push_back({&s.clap, {Clap(tone, kit), Clap(tone, kit)}, Part::Clap});
    parts.push_back(
        {&s.hat, {HiHat(0.03f, kit), HiHat(0.028f, kit), HiHat(0.034f, kit)}, Part::Hat});
    parts.push_back({&s.shaker, {Shaker(kit), Shaker(kit), Shaker(kit)}, Part::Shaker});
    const float partLevels[] = {0.6f, 0.55f, 0.5f, 0.35f, 0.35f};
    for (size_t p = 0; p < parts.size(); ++p) {
        size_t take = 0;
        for (const Hit& h : Hits(*parts[p].rhythm, bars)) {
            if (!plays(parts[p].part, h.step)) continue;
            const Signal& hit = parts[p].takes[take++ % parts[p].takes.size()];
            const float soft = h.mark == 'o' ? 0.5f : 1.0f;
            out.MixFrames(hit, frameOf(h.step), s.drumLevel * partLevels[p] * soft * Humanise(rng));
        }
    }

    out.FoldLoop(loop);
    Reverb room(s.reverbSize, 0.45f);
    out = room.ApplyLoop(out, s.reverbWet);

    // Nothing under the bass: rumble no small speaker can play only eats headroom, and an offset
    // thumps when the loop starts and stops. The filter runs round the loop twice so that its state
    // at the seam is the steady one.
    Filter floor(Filter::Mode::Highpass, 0.7071f);
    floor.SetCutoff(45);
    for (size_t i = 0; i < out.Size(); ++i) floor.Process(out[i]);
    for (size_t i = 0; i < out.Size(); ++i) out[i] = floor.Process(out[i]);
    return out;
}

}  // namespace soundgen
