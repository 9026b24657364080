#pragma once
// The experience bar's share of the current level, 0 to 1. A record whose level size is not a
// positive number, or whose experience is not a number, shows an empty bar.
#include <cmath>

#include "core/Math.h"

namespace Level {
inline float Share(float exp, float max) {
    if (!(max > 0) || !std::isfinite(exp)) return 0;
    return engine::Clamp01(exp / max);
}
}  // namespace Level
