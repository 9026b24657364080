#pragma once
// The range a stored number is kept in. A record can hold anything (an old build, another program,
// a server reply, a hand-edited file): every number the game computes with is read through its
// range, so arithmetic on it can never wrap and a volley or an animation never runs for ever.
#include <cmath>
#include <cstdint>

namespace engine {

struct StoredRange {
    int min = 0;
    int max = 0;
    // An index (a skin, an icon) outside its range means nothing: it reads as the default. A
    // quantity (a balance, a count) reads as the nearer end, so a balance past the top stays full.
    bool outsideReadsAsDefault = false;

    constexpr bool Contains(int64_t v) const { return v >= min && v <= max; }
    constexpr int Clamp(int64_t v) const {
        return v < min ? min : (v > max ? max : static_cast<int>(v));
    }
    // Sums of balances, scores and counters stop at the range's ends instead of wrapping.
    constexpr int Add(int a, int64_t b) const { return Clamp(static_cast<int64_t>(a) + b); }
};

struct StoredFloatRange {
    float min = 0;
    float max = 0;

    bool Contains(float v) const { return v >= min && v <= max; }
    // Not-a-number has no nearer end: it reads as `def`.
    float Clamp(float v, float def) const {
        if (std::isnan(v)) return def;
        return v < min ? min : (v > max ? max : v);
    }
};

}  // namespace engine
