// The swept balls' physics (SweptField: the engine's scene physics over a bare field) against a
// plain loop over arrays that follows the same rules (ReferenceSweep), side by side in one run:
// the same bricks, the same balls, the same fifty steps. The two must give the same hits, box by
// box, but for one hit for each cast that struck two shapes at the same fraction (there Box2D's
// tree order decides); any other difference is a fault in one of them, and fails the run.
#include "SweepFloor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "ReferenceSweep.h"
#include "RigCache.h"
#include "SweptField.h"
#include "play/PlayField.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kSteps = 50;
constexpr float kDt = 0.02f;
constexpr int kMaxHitsPerStep = 4;  // the swept circle's default

struct Best {
    double swept = 0, floor = 0;  // seconds for the fifty steps
    long hits = 0, ties = 0;
    bool same = true;
};
std::map<int, Best>& Table() {
    static std::map<int, Best> t;
    return t;
}

void SweepAgainstFloor(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    ReleaseRig();  // one engine at a time
    FieldLayout layout = MakeFieldLayout(balls, 7);
    SweptField swept(layout, PlayField::kBallRadius, PlayField::kMinBounceAngle);
    ReferenceSweep floor(layout, PlayField::kBallRadius, PlayField::kMinBounceAngle,
                         kMaxHitsPerStep);
    Best& best = Table()[balls];
    long hits = 0, ties = 0;
    int apart = 0;
    for (auto _ : state) {
        swept.Rewind();
        swept.ClearHits();
        floor.Rewind();
        floor.ClearHits();
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kSteps; ++i) swept.Step(kDt);
        Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kSteps; ++i) floor.Step(kDt);
        Clock::time_point t2 = Clock::now();
        double ts = std::chrono::duration<double>(t1 - t0).count();
        double tf = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(ts + tf);
        if (best.swept <= 0 || ts < best.swept) best.swept = ts;
        if (best.floor <= 0 || tf < best.floor) best.floor = tf;
        const std::vector<long>& a = swept.Hits();
        const std::vector<long>& b = floor.Hits();
        hits = 0;
        long off = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            hits += a[i];
            off += std::labs(a[i] - b[i]);
        }
        ties = floor.Ties();
        if (off > ties) {
            best.same = false;
            std::string why = std::to_string(off) + " hits differ with " + std::to_string(ties) +
                              " tied casts to explain them";
            std::fprintf(stderr, "SweepAgainstFloor/%d: DIFFERENT HITS: %s\n", balls, why.c_str());
            state.SkipWithError(("different hits: " + why).c_str());
            return;
        }
        std::vector<BallState> pa = swept.Balls(), pb = floor.Balls();
        apart = 0;
        for (size_t i = 0; i < pa.size(); ++i)
            if (pa[i].position.x != pb[i].position.x || pa[i].position.y != pb[i].position.y ||
                pa[i].velocity.x != pb[i].velocity.x || pa[i].velocity.y != pb[i].velocity.y)
                ++apart;
    }
    best.hits = hits;
    best.ties = ties;
    const double ballSteps = static_cast<double>(balls) * kSteps;
    state.counters["SweptNsBallStep"] = best.swept * 1e9 / ballSteps;
    state.counters["FloorNsBallStep"] = best.floor * 1e9 / ballSteps;
    state.counters["OverFloor"] = best.swept / best.floor;
    state.counters["HitsPerSecond"] = static_cast<double>(hits);
    state.counters["TiedCasts"] = static_cast<double>(ties);
    // Balls whose end position or velocity differ by any bit: both follow the same arithmetic.
    state.counters["BallsApart"] = apart;
}
}  // namespace

void RegisterSweepFloorBenchmarks() {
    for (int balls : {1000, 10000, 30000})
        benchmark::RegisterBenchmark("SweepAgainstFloor", SweepAgainstFloor)
            ->Arg(balls)
            ->MinTime(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
}

bool PrintSweepFloorTable() {
    if (Table().empty()) return true;
    bool same = true;
    std::printf(
        "\nswept balls against the plain floor loop, same field, best of the run, ns a ball "
        "a step:\n");
    std::printf("%8s %10s %10s %8s %12s %6s   %s\n", "balls", "swept", "floor", "ratio", "hits/s",
                "ties", "goal: within 4x");
    for (auto& [balls, b] : Table()) {
        const double ballSteps = static_cast<double>(balls) * kSteps;
        std::printf("%8d %10.1f %10.1f %7.2fx %12ld %6ld   %s\n", balls, b.swept * 1e9 / ballSteps,
                    b.floor * 1e9 / ballSteps, b.swept / b.floor, b.hits, b.ties,
                    b.same ? "same hits" : "DIFFERENT HITS");
        same = same && b.same;
    }
    return same;
}
