// bench_play: the play field's cost per simulated second against bare Box2D, heap allocations per
// frame in steady play, start-up to the first frame of the play scene, and the wall time of a
// 240-second autoplay run. See README.md for what each one measures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "AllocationCounter.h"
#include "BareBox2DField.h"
#include "Game.h"
#include "HeadlessSession.h"
#include "PlayFieldRig.h"
#include "RigCache.h"
#include "SweepFloor.h"
#include "core/Engine.h"
#include "core/SceneManager.h"
#include "play/AutoPlay.h"
#include "play/Ball.h"
#include "play/CtrGame.h"
#include "play/PlayField.h"
#include "play/PlayScene.h"
#include "play/Player.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

constexpr int kAllocWarmFrames = 600, kAllocFrames = 600;

// How many whole call stacks a trace report shows (BENCH_TRACE_STACKS, 12 unless set).
int StacksShown() {
    const char* env = std::getenv("BENCH_TRACE_STACKS");
    int n = env ? std::atoi(env) : 12;
    return n > 0 ? n : 12;
}

void ReportChecks(benchmark::State& state, const BallCheck& c) {
    state.counters["Outside"] = c.outside;
    state.counters["OffSpeed"] = c.offSpeed;
    state.counters["InsideBrick"] = c.insideBrick;
}

// Every iteration rewinds the balls to the first-in-flight snapshot (untimed) and times one
// simulated second from there, so that all iterations, and the bare world, measure alike.
void PlayFieldSecond(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    PlayFieldRig* r = RigFor(balls);
    if (!r->Ready()) {
        state.SkipWithError(r->Failure().c_str());
        return;
    }
    double total = 0, best = 1e9;
    for (auto _ : state) {
        r->Rewind();
        Clock::time_point t0 = Clock::now();
        r->Second();
        double t = Seconds(Clock::now() - t0);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
    }
    double perSecond = total / static_cast<double>(state.iterations());
    auto& playSecond = Results().playSecond;
    if (!playSecond.count(balls) || best < playSecond[balls]) playSecond[balls] = best;
    state.counters["SecondMs"] = perSecond * 1e3;
    state.counters["BestSecondMs"] = best * 1e3;
    state.counters["FrameMs"] = perSecond * 1e3 / 60;
    state.counters["Balls"] = r->BallsInFlight();
    state.counters["Bricks"] = r->Bricks();
    state.counters["WorldBodies"] = r->WorldBodies();
    ReportChecks(state, r->CheckBalls());
}

void BareBox2DSecond(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    if (!StartFor(balls)) {
        PlayFieldRig* r = RigFor(balls);
        if (!r->Ready()) {
            state.SkipWithError(r->Failure().c_str());
            return;
        }
    }
    const FieldStart& s = *StartFor(balls);
    BareBox2DField field(s.bricks, s.balls);
    double total = 0, best = 1e9;
    long contacts = 0;
    for (auto _ : state) {
        field.Rewind();
        long c0 = field.Contacts();
        Clock::time_point t0 = Clock::now();
        field.Second();
        double t = Seconds(Clock::now() - t0);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
        contacts = field.Contacts() - c0;
    }
    double perSecond = total / static_cast<double>(state.iterations());
    auto& bareSecond = Results().bareSecond;
    if (!bareSecond.count(balls) || best < bareSecond[balls]) bareSecond[balls] = best;
    state.counters["SecondMs"] = perSecond * 1e3;
    state.counters["BestSecondMs"] = best * 1e3;
    state.counters["StepMs"] = perSecond * 1e3 / 50;
    state.counters["Balls"] = static_cast<double>(s.balls.size());
    state.counters["Bricks"] = static_cast<double>(s.bricks.size());
    state.counters["WorldBodies"] = field.Bodies();
    state.counters["ContactsPerSecond"] = static_cast<double>(contacts);
    ReportChecks(state, field.CheckBalls());
}

// The volley left to fly for two simulated minutes with no rewinding: what long flights do to
// the balls' speed and to the cost of a second. Reports the first and the last 10 s.
void PlayFieldSoak(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    constexpr int kSeconds = 120, kWindow = 10;
    ReleaseRig();
    PlayFieldRig::Options o;
    o.balls = balls;
    PlayFieldRig r(o);
    if (!r.Ready()) {
        state.SkipWithError(r.Failure().c_str());
        return;
    }
    double first = 0, last = 0, total = 0;
    for (auto _ : state) {
        for (int s = 0; s < kSeconds; ++s) {
            Clock::time_point t0 = Clock::now();
            r.Second();
            double t = Seconds(Clock::now() - t0);
            total += t;
            if (s < kWindow) first += t;
            if (s >= kSeconds - kWindow) last += t;
        }
        state.SetIterationTime(total);
    }
    float low = 1e9f, high = 0;
    for (const BallState& b : r.Balls()) {
        float v = b.velocity.Magnitude();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    state.counters["FirstSecondsMs"] = first / kWindow * 1e3;
    state.counters["LastSecondsMs"] = last / kWindow * 1e3;
    state.counters["MinSpeed"] = low;
    state.counters["MaxSpeed"] = high;
    state.counters["Balls"] = r.BallsInFlight();
    ReportChecks(state, r.CheckBalls());
}

// 600 frames of the 300-ball volley after 600 frames of warm-up; every operator new counts, and
// apart from them every malloc of the C libraries (SQLite, SDL, the C runtime). A
// second window of 600 frames then records the call stack of each allocation for the report
// printed at the end (tracing is slow, so it is kept out of the counted window).
void AllocsPerFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    ReleaseRig();
    PlayFieldRig::Options o;
    o.balls = balls;
    PlayFieldRig r(o);
    if (!r.Ready()) {
        state.SkipWithError(r.Failure().c_str());
        return;
    }
    for (int i = 0; i < kAllocWarmFrames; ++i) r.Frame();
    std::uint64_t count = 0, bytes = 0, cCount = 0;
    for (auto _ : state) {
        std::uint64_t c0 = AllocationCounter::Count(), b0 = AllocationCounter::Bytes();
        std::uint64_t m0 = AllocationCounter::CCount();
        for (int i = 0; i < kAllocFrames; ++i) r.Frame();
        count = AllocationCounter::Count() - c0;
        bytes = AllocationCounter::Bytes() - b0;
        cCount = AllocationCounter::CCount() - m0;
    }
    AllocationCounter::StartTrace();
    for (int i = 0; i < kAllocFrames; ++i) r.Frame();
    AllocationCounter::StopTrace();
    AllocationCounter::PrintTrace("AllocsPerFrame: where the allocations come from", kAllocFrames,
                                  StacksShown());
    state.counters["AllocsPerFrame"] = static_cast<double>(count) / kAllocFrames;
    state.counters["BytesPerFrame"] = static_cast<double>(bytes) / kAllocFrames;
    state.counters["Allocs"] = static_cast<double>(count);
    state.counters["MallocsPerFrame"] = static_cast<double>(cCount) / kAllocFrames;
    state.counters["Balls"] = r.BallsInFlight();
    ReportChecks(state, r.CheckBalls());
}

// From nothing to the end of the first frame of 3_Play: the session's services (preferences in
// memory, the recording audio device), registering the game, the engine, the scene build with
// its pools and art, and one frame. The art is drawn once per process, so the first run is
// reported on its own.
void StartupToFirstFrame(benchmark::State& state) {
    ReleaseRig();
    static bool firstInProcess = true;
    double first = -1;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        auto session = std::make_unique<HeadlessSession>(1);
        PlayScene::autoplay = false;
        auto eng = std::make_unique<Engine>();
        Game::InstallModules(*eng);
        SceneManager::LoadScene("3_Play");
        eng->Frame(1.f / 60.f);
        session->AfterFrame();
        double t = Seconds(Clock::now() - t0);
        state.SetIterationTime(t);
        if (firstInProcess) {
            first = t;
            firstInProcess = false;
        }
        eng.reset();
        session.reset();
    }
    if (first >= 0) state.counters["FirstInProcessMs"] = first * 1e3;
}

// What one autoplay run did.
struct AutoplayRun {
    double wall = 0;  // seconds spent in the frames, nothing else
    int maxBalls = 0, maxTurn = 0, shots = 0;
    int gameOverFrame = 0;
    long outsideBallFrames = 0, offSpeedBallFrames = 0;
    std::uint64_t allAllocs = 0, playAllocs = 0, playMallocs = 0;
    int playFrames = 0;  // from the end of the warm-up to the game over (or the end)
};

constexpr int kAutoplayFrames = 240 * 60;
constexpr int kAutoplayWarmFrames = 600;

// The field playing itself for 240 simulated seconds (14,400 frames), as --autoplay does, from a
// fresh 3_Play with the given seed. With `trace`, the allocations of the play after the warm-up
// are traced to their call stacks.
AutoplayRun RunAutoplay(std::uint32_t seed, bool trace) {
    AutoplayRun run;
    HeadlessSession session(seed);
    PlayScene::autoplay = true;
    Engine eng;
    Game::InstallModules(eng);
    SceneManager::LoadScene("3_Play");
    PlayScene::autoplay = false;
    std::uint64_t c0 = AllocationCounter::Count(), playStart = 0, mallocStart = 0;
    for (int f = 1; f <= kAutoplayFrames; ++f) {
        if (f == kAutoplayWarmFrames + 1) {
            playStart = AllocationCounter::Count();
            mallocStart = AllocationCounter::CCount();
            if (trace) AllocationCounter::StartTrace();
        }
        Clock::time_point t0 = Clock::now();
        eng.Frame(1.f / 60.f);
        session.AfterFrame();
        run.wall += Seconds(Clock::now() - t0);
        // Looking at the balls is not part of the run's time.
        if (Player* p = Player::instance()) {
            int n = static_cast<int>(p->activeBall.size());
            if (n > run.maxBalls) run.maxBalls = n;
            for (Ball* b : p->activeBall) {
                if (!b->rb || !b->rb->enabled()) continue;  // flying home by tween
                Vector3 pos = b->transform().position();
                if (std::fabs(pos.x) > PlayField::kHalfWidth || pos.y > PlayField::kTop ||
                    pos.y < PlayField::kFloor - 1.0f)
                    ++run.outsideBallFrames;
                float speed = b->rb ? b->rb->velocity().Magnitude() : 0.f;
                if (std::fabs(speed - PlayField::kBallSpeed) > PlayField::kBallSpeed * 0.01f)
                    ++run.offSpeedBallFrames;
            }
        }
        if (CtrGame* g = CtrGame::instance())
            if (g->turnCount > run.maxTurn) run.maxTurn = g->turnCount;
        if (AutoPlay* a = eng.GetModule<AutoPlay>()) run.shots = a->shots;
        if (!run.gameOverFrame && Game::GameOverSeen()) {
            run.gameOverFrame = f;
            if (f > kAutoplayWarmFrames) {
                run.playAllocs = AllocationCounter::Count() - playStart;
                run.playMallocs = AllocationCounter::CCount() - mallocStart;
                run.playFrames = f - kAutoplayWarmFrames;
                if (trace) AllocationCounter::StopTrace();
            }
        }
    }
    if (!run.gameOverFrame) {
        run.playAllocs = AllocationCounter::Count() - playStart;
        run.playMallocs = AllocationCounter::CCount() - mallocStart;
        run.playFrames = kAutoplayFrames - kAutoplayWarmFrames;
    }
    if (trace) AllocationCounter::StopTrace();
    run.allAllocs = AllocationCounter::Count() - c0;
    return run;
}

// The wall time of 240 simulated seconds of autoplay; the seed is the argument. The run of seed 1
// is then played once more, untimed, to trace where its allocations come from.
void AutoplayWall(benchmark::State& state) {
    ReleaseRig();
    const auto seed = static_cast<std::uint32_t>(state.range(0));
    AutoplayRun run;
    for (auto _ : state) {
        run = RunAutoplay(seed, false);
        state.SetIterationTime(run.wall);
    }
    state.counters["WallS"] = run.wall;
    state.counters["SimS"] = kAutoplayFrames / 60.0;
    state.counters["Turns"] = run.maxTurn;
    state.counters["Shots"] = run.shots;
    state.counters["MaxBalls"] = run.maxBalls;
    state.counters["GameOverAtS"] = run.gameOverFrame / 60.0;
    state.counters["OutsideBallFrames"] = static_cast<double>(run.outsideBallFrames);
    state.counters["OffSpeedBallFrames"] = static_cast<double>(run.offSpeedBallFrames);
    state.counters["AllocsPerFrame"] = static_cast<double>(run.allAllocs) / kAutoplayFrames;
    state.counters["PlayAllocsPerFrame"] =
        run.playFrames > 0 ? static_cast<double>(run.playAllocs) / run.playFrames : 0;
    state.counters["PlayMallocsPerFrame"] =
        run.playFrames > 0 ? static_cast<double>(run.playMallocs) / run.playFrames : 0;
    if (seed == 1) {
        AutoplayRun traced = RunAutoplay(seed, true);
        AllocationCounter::PrintTrace(
            "AutoplayWall/1: the allocations of the play after its first 10 s", traced.playFrames,
            StacksShown());
    }
}

}  // namespace

// Registration order is run order: start-up first, so that its first run is the process's first.
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(PlayFieldSecond)
    ->Arg(300)
    ->Arg(1000)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BareBox2DSecond)
    ->Arg(300)
    ->Arg(1000)
    ->MinTime(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(AllocsPerFrame)->Arg(300)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PlayFieldSoak)->Arg(300)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(AutoplayWall)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterFrameBenchmarks();
    RegisterSweepFloorBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    ReleaseRig();
    const BenchResults& results = Results();
    for (auto& [balls, play] : results.playSecond) {
        auto bare = results.bareSecond.find(balls);
        if (bare == results.bareSecond.end() || bare->second <= 0) continue;
        std::printf("best PlayFieldSecond/%d : BareBox2DSecond/%d = %.2f ms : %.2f ms = %.2fx\n",
                    balls, balls, play * 1e3, bare->second * 1e3, play / bare->second);
    }
    PrintResultTables();
    bool same = PrintSweepFloorTable();
    benchmark::Shutdown();
    return same ? 0 : 1;
}
