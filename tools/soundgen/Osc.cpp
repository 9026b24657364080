#include "Osc.h"

#include <array>

namespace soundgen {

namespace {

constexpr int kTableSize = 4096;

struct SineTable {
    std::array<float, kTableSize + 1> values;
    SineTable() {
        for (int i = 0; i <= kTableSize; ++i) values[i] = float(std::sin(kTwoPi * i / kTableSize));
    }
};
const SineTable table;

}  // namespace

float SineCycles(double phase) {
    const double x = Frac(phase) * kTableSize;
    int i = int(x);
    if (i >= kTableSize) i = 0;  // a phase a hair below a whole cycle rounds up to it
    const float f = float(x - i);
    return table.values[i] + (table.values[i + 1] - table.values[i]) * f;
}

}  // namespace soundgen
