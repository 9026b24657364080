// The whole frame of the late game (physics, logic and drawing) at two screen sizes, the swept
// balls' physics against Box2D balls, a 4x fast-forwarded volley, the window's own renderer, and
// the allocations of drawn frames; then the tables against the goals. See README.md.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "AllocationCounter.h"
#include "BareBox2DField.h"
#include "RigCache.h"
#include "core/Time.h"
#include "render/RenderModule.h"
#include "render/Window.h"

using namespace engine;

namespace {
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

int HeightFor(int width) {
    return width * 16 / 9;
}

PlayFieldRig* DrawnRig(benchmark::State& state, int balls, int width) {
    PlayFieldRig::Options o;
    o.balls = balls;
    o.screenWidth = width;
    o.screenHeight = HeightFor(width);
    o.draw = true;
    PlayFieldRig* r = RigFor(o);
    if (!r->Ready()) state.SkipWithError(r->Failure().c_str());
    return r->Ready() ? r : nullptr;
}

// The processor time of this thread: on a machine shared with other work, a frame's own cost
// without the time others had the core.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Sixty drawn frames from the snapshot: their time, and in `cpu` the thread's processor time.
double DrawnSecond(PlayFieldRig* r, double* cpu = nullptr) {
    r->Rewind();
    const double c0 = ThreadSeconds();
    Clock::time_point t0 = Clock::now();
    for (int i = 0; i < 60; ++i) {
        r->Frame();
        r->Draw();
    }
    const double t = Since(t0);
    if (cpu) *cpu = ThreadSeconds() - c0;
    return t;
}

void Keep(double& slot, double value) {
    if (slot <= 0 || value < slot) slot = value;
}

// Sixty frames of Engine::Frame and drawing from the snapshot; the best and mean frame.
void WholeFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    PlayFieldRig* r = DrawnRig(state, balls, width);
    if (!r) return;
    double total = 0, best = 1e9, bestCpu = 1e9;
    for (auto _ : state) {
        double cpu = 0;
        double t = DrawnSecond(r, &cpu);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
        bestCpu = std::min(bestCpu, cpu);
    }
    Keep(Results().frameMs[{balls, width}], best / 60 * 1e3);
    state.counters["FrameMs"] = total / static_cast<double>(state.iterations()) / 60 * 1e3;
    state.counters["BestFrameMs"] = best / 60 * 1e3;
    state.counters["BestFrameCpuMs"] = bestCpu / 60 * 1e3;
    state.counters["Balls"] = r->BallsInFlight();
    BallCheck c = r->CheckBalls();
    state.counters["Outside"] = c.outside;
    state.counters["InsideBrick"] = c.insideBrick;
    state.counters["OffSpeed"] = c.offSpeed;
}

// One simulated second of the scene's physics alone: fifty steps of the swept balls with their
// contacts and callbacks. BareBox2DSecond is the same second with the balls as Box2D bodies.
void SweptPhysicsSecond(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    PlayFieldRig* r = DrawnRig(state, balls, 540);
    if (!r) return;
    double best = 1e9, total = 0;
    for (auto _ : state) {
        r->Rewind();
        Clock::time_point t0 = Clock::now();
        r->PhysicsSteps(50);
        double t = Since(t0);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
        // Untimed whole frames, so that what the hits started (damage numbers, tweens) ends and
        // goes back to its pools, as it would in play.
        r->Second();
    }
    Keep(Results().sweptSecond[balls], best);
    state.counters["SecondMs"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["BestSecondMs"] = best * 1e3;
    state.counters["StepMs"] = total / static_cast<double>(state.iterations()) / 50 * 1e3;
}

void Box2DBallsSecond(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    if (!StartFor(balls) && !DrawnRig(state, balls, 540)) return;
    const FieldStart& s = *StartFor(balls);
    BareBox2DField field(s.bricks, s.balls);
    double best = 1e9, total = 0;
    for (auto _ : state) {
        field.Rewind();
        Clock::time_point t0 = Clock::now();
        field.Second();
        double t = Since(t0);
        state.SetIterationTime(t);
        total += t;
        best = std::min(best, t);
    }
    Keep(Results().bareSecond[balls], best);
    state.counters["SecondMs"] = total / static_cast<double>(state.iterations()) * 1e3;
    state.counters["BestSecondMs"] = best * 1e3;
}

// The fast-forward button pressed twice: four fixed steps for each that falls due, drawn.
void FastForwardFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    PlayFieldRig* r = DrawnRig(state, balls, 540);
    if (!r) return;
    Time::SetFixedStepRepeat(4);
    double best = 1e9;
    for (auto _ : state) {
        double t = DrawnSecond(r);
        state.SetIterationTime(t);
        best = std::min(best, t);
    }
    Time::SetFixedStepRepeat(1);
    Keep(Results().fastForwardFrameMs[balls], best / 60 * 1e3);
    state.counters["BestFrameMs"] = best / 60 * 1e3;
}

// The frame drawn by SDL's own renderer into a real window (OpenGL where there is a display,
// Mesa's software OpenGL under Xvfb), presented; skipped without a display. The window waits for
// the display's refresh when it presents unless the driver is told not to (vblank_mode=0 for
// Mesa), so run it that way to see the renderer's own cost.
void WindowFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1));
    std::unique_ptr<Window> window =
        Window::Create("bench_play", width, HeightFor(width), false);
    if (!window || window->Size().x != static_cast<float>(width)) {
        state.SkipWithError(window ? "the display is too small for the window (xvfb-run -s "
                                     "\"-screen 0 2200x2200x24\")"
                                   : "no display (run under xvfb-run -a)");
        return;
    }
    state.SetLabel(window->DrawingName());
    PlayFieldRig* r = DrawnRig(state, balls, width);
    if (!r) return;
    r->DrawInto(window->GetPainter());
    // The first frames upload every texture and build the renderer's programs.
    for (int i = 0; i < 30; ++i) {
        window->PollEvents();
        r->Frame();
        r->Draw();
        window->GetPainter().Present();
    }
    double best = 1e9, drawBest = 1e9;
    for (auto _ : state) {
        r->Rewind();
        double drawing = 0;
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < 60; ++i) {
            window->PollEvents();
            r->Frame();
            Clock::time_point d0 = Clock::now();
            r->Draw();
            window->GetPainter().Present();
            drawing += Since(d0);
        }
        double t = Since(t0);
        state.SetIterationTime(t);
        best = std::min(best, t);
        drawBest = std::min(drawBest, drawing);
    }
    ReleaseRig();  // its renderer draws into the window, which goes now
    Keep(Results().windowFrameMs[{balls, width}], best / 60 * 1e3);
    state.counters["BestFrameMs"] = best / 60 * 1e3;
    state.counters["BestDrawAndPresentMs"] = drawBest / 60 * 1e3;
}

// Frames of a drawn 1000-ball volley after a warm-up: every operator new and C allocation, over
// 10,000 frames in which text changes every frame (the bricks' numbers as they are hit, and a
// counter of the frame drawn over the field, as a score or a timer would be).
void DrawnAllocsPerFrame(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    PlayFieldRig* r = DrawnRig(state, balls, 540);
    if (!r) return;
    // Overlays stay for the process (the UI's is one): this one draws only while counting.
    static long shown = 0;
    static bool counting = false, added = false;
    if (!added) {
        RenderModule::AddOverlay([](RenderContext& c) {
            if (!counting) return;
            char text[24];
            std::snprintf(text, sizeof text, "%ld", ++shown);
            c.painter.DrawText(text, {20, 20}, 40, {1, 1, 1, 1});
        });
        added = true;
    }
    counting = true;
    r->Rewind();
    for (int i = 0; i < 300; ++i) {
        r->Frame();
        r->Draw();
        r->ForgetSounds();
    }
    constexpr int kFrames = 10000;
    std::uint64_t count = 0, cCount = 0;
    for (auto _ : state) {
        // Traced as it is counted: tracing costs only at an allocation, and these are rare.
        AllocationCounter::StartTrace();
        std::uint64_t c0 = AllocationCounter::Count(), m0 = AllocationCounter::CCount();
        for (int i = 0; i < kFrames; ++i) {
            r->Frame();
            r->Draw();
            r->ForgetSounds();
        }
        count = AllocationCounter::Count() - c0;
        cCount = AllocationCounter::CCount() - m0;
        AllocationCounter::StopTrace();
    }
    AllocationCounter::PrintTrace("DrawnAllocsPerFrame: where the allocations come from", kFrames,
                                  8);
    counting = false;
    state.counters["Frames"] = kFrames;
    state.counters["Allocs"] = static_cast<double>(count);
    state.counters["Mallocs"] = static_cast<double>(cCount);
    state.counters["AllocsPerFrame"] = static_cast<double>(count) / kFrames;
    state.counters["MallocsPerFrame"] = static_cast<double>(cCount) / kFrames;
}

template <class F>
void Register(const char* name, F f, std::vector<std::vector<int64_t>> args, bool once = false) {
    auto* b = benchmark::RegisterBenchmark(name, f);
    for (auto& a : args) b->Args(a);
    if (once)
        b->Iterations(1)->UseRealTime();
    else
        b->MinTime(1)->UseManualTime();
    b->Unit(benchmark::kMillisecond);
}
}  // namespace

void RegisterFrameBenchmarks() {
    // Grouped by rig, so that each volley is set up once per screen size.
    for (int balls : {300, 1000, 3000, 10000, 30000}) {
        Register("WholeFrame", WholeFrame, {{balls, 540}});
        Register("SweptPhysicsSecond", SweptPhysicsSecond, {{balls}});
        if (balls == 1000) {
            Register("FastForwardFrame", FastForwardFrame, {{balls}});
            Register("DrawnAllocsPerFrame", DrawnAllocsPerFrame, {{balls}}, true);
            Register("WindowFrame", WindowFrame, {{balls, 540}, {balls, 1080}});
        }
        Register("WholeFrame", WholeFrame, {{balls, 1080}});
        // Box2D bodies past a few thousand take seconds a second: nothing to learn there.
        if (balls <= 3000) Register("Box2DBallsSecond", Box2DBallsSecond, {{balls}});
    }
}

void PrintResultTables() {
    BenchResults& r = Results();
    std::printf("\nwhole frame (physics, logic, drawing in software), best ms a frame:\n");
    std::printf("%8s %10s %10s   %s\n", "balls", "540x960", "1080x1920", "goal");
    for (int balls : {300, 1000, 3000, 10000, 30000}) {
        auto at = [&](int w) {
            auto f = r.frameMs.find({balls, w});
            return f == r.frameMs.end() ? -1.0 : f->second;
        };
        const char* goal = balls == 1000    ? "under 1.2 ms at 540x960, 2.5 ms at 1080x1920"
                           : balls == 10000 ? "under 5 ms at 540x960, 8 ms at 1080x1920"
                           : balls == 30000 ? "under 12 ms at 540x960, 16.7 ms at 1080x1920"
                                            : "";
        std::printf("%8d %10.2f %10.2f   %s\n", balls, at(540), at(1080), goal);
    }
    std::printf("\nphysics alone, best ms a simulated second (50 steps):\n");
    std::printf("%8s %12s %12s %8s   %s\n", "balls", "swept", "Box2D balls", "ratio", "goal");
    for (auto& [balls, swept] : r.sweptSecond) {
        auto bare = r.bareSecond.find(balls);
        if (bare == r.bareSecond.end() || swept <= 0) continue;
        std::printf("%8d %12.2f %12.2f %7.1fx   %s\n", balls, swept * 1e3, bare->second * 1e3,
                    bare->second / swept, balls == 1000 ? "at least 10x" : "");
    }
    for (auto& [balls, ms] : r.fastForwardFrameMs)
        std::printf("\nfast-forward 4x, %d balls, 540x960: %.2f ms a frame (goal: under 16.7)\n",
                    balls, ms);
    for (auto& [key, ms] : r.windowFrameMs) {
        auto headless = r.frameMs.find(key);
        std::printf("window, %d balls, %dx%d: %.2f ms a frame", key.first, key.second,
                    HeightFor(key.second), ms);
        if (headless != r.frameMs.end() && headless->second > 0)
            std::printf(", %.2fx the headless frame (goal: within 1.5x)", ms / headless->second);
        std::printf("\n");
    }
}
