// The software frame's blend against the memory's own speed: one 1080x1920 frame blended with an
// image of half-transparent pixels (every pixel really blended, as under a shadow), by each code
// path, beside a memcpy and a memset of the same frame measured in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "PixelBlend.h"

using namespace engine;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kPixels = 1080 * 1920;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void FrameBlend(benchmark::State& state) {
    const auto path = static_cast<PixelBlend::Path>(state.range(0));
    const bool tinted = state.range(1) != 0;
    if (!PixelBlend::Supported(path)) {
        state.SkipWithError("not on this processor");
        return;
    }
    const PixelBlend::Path before = PixelBlend::Active();
    PixelBlend::Use(path);
    std::mt19937 random(1);
    std::vector<uint32_t> src(kPixels), frame(kPixels), copy(kPixels);
    for (uint32_t& p : src) p = (random() & 0xffffff) | (96u + (random() & 63)) << 24;
    for (uint32_t& p : frame) p = random() | 0xff000000u;
    const PixelBlend::Tint tint{230, 200, 255, 200};
    double blend = 1e9, memcpyBest = 1e9, memsetBest = 1e9;
    for (auto _ : state) {
        Clock::time_point t0 = Clock::now();
        std::memcpy(copy.data(), src.data(), sizeof(uint32_t) * kPixels);
        benchmark::DoNotOptimize(copy.data());
        memcpyBest = std::min(memcpyBest, Since(t0));
        t0 = Clock::now();
        std::memset(copy.data(), 0x40, sizeof(uint32_t) * kPixels);
        benchmark::DoNotOptimize(copy.data());
        memsetBest = std::min(memsetBest, Since(t0));
        t0 = Clock::now();
        if (tinted)
            PixelBlend::OverTinted(src.data(), frame.data(), kPixels, tint);
        else
            PixelBlend::Over(src.data(), frame.data(), kPixels);
        benchmark::DoNotOptimize(frame.data());
        double t = Since(t0);
        blend = std::min(blend, t);
        state.SetIterationTime(t);
    }
    PixelBlend::Use(before);
    state.SetLabel(std::string(PixelBlend::Name(path)) + (tinted ? " tinted" : ""));
    state.counters["BlendNsPerPixel"] = blend / kPixels * 1e9;
    state.counters["MemcpyNsPerPixel"] = memcpyBest / kPixels * 1e9;
    state.counters["MemsetNsPerPixel"] = memsetBest / kPixels * 1e9;
    // The goal: within 2x of the slower of the two bounds.
    state.counters["OverMemoryBound"] = blend / std::max(memcpyBest, memsetBest);
    state.counters["FrameMs"] = blend * 1e3;
}

}  // namespace

BENCHMARK(FrameBlend)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->MinTime(0.5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
