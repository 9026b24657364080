#pragma once
// A small room: parallel damped combs into series all-passes. Enough air to make synthesised notes
// sit in a space instead of in a box, cheap enough for the whole set.
#include <vector>

#include "Signal.h"

namespace soundgen {

class Reverb {
public:
    // `size` 0..1 stretches the room (longer tail), `damping` 0..1 darkens it.
    Reverb(float size, float damping);
    // The dry sound plus `wet` of the room, with `tail` seconds added for it to ring out.
    Signal Apply(const Signal& dry, float wet, double tail);
    // For a loop: runs the loop through the room twice and keeps the second pass, so the room
    // carries the end of the loop into its start exactly as it does on every repeat.
    Signal ApplyLoop(const Signal& loop, float wet);

private:
    float Process(float x);

    struct Line {
        std::vector<float> buffer;
        size_t pos = 0;
        float store = 0;
    };
    std::vector<Line> combs;
    std::vector<Line> allpasses;
    float feedback;
    float damping;
};

}  // namespace soundgen
