// soundgen: writes every sound the game plays into one folder, synthesised from fixed seeds so a
// build always produces the same files. Run by the build; by hand:
//   soundgen <outdir> [--report] [--expect NAME...]
// --report prints each sound's length and levels; --expect fails unless exactly these names are
// made, which keeps the build's list of outputs and the recipes from drifting apart.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "SoundBook.h"
#include "WavFile.h"

namespace soundgen {
namespace {

struct Result {
    Signal sound;
    std::string problem;  // empty when the sound passed its checks
    float seam = 0;  // loops: the jump from the last sample to the first, against the typical step
};

float Db(float level) {
    return level > 0 ? 20.0f * std::log10(level) : -120.0f;
}

// What a listener would hear as a fault, checked on the finished sound.
std::string Check(const SoundRecipe& recipe, const Signal& s, float* seam) {
    if (s.Size() == 0) return "empty";
    for (float x : s.Samples())
        if (!std::isfinite(x)) return "not a number in the samples";
    const float peak = s.Peak();
    if (peak < 0.01f) return "silent";
    if (peak > 0.95f) return "too hot: peak " + std::to_string(peak);
    if (recipe.kind == SoundKind::Effect) {
        if (std::fabs(s[0]) > 0.002f || std::fabs(s[s.Size() - 1]) > 0.002f)
            return "does not start and end on silence (a click)";
        if (s.Duration() > 3.0) return "longer than 3 s";
        return "";
    }
    // A seamless loop steps from its last sample to its first like from any sample to the next.
    double sum = 0;
    for (size_t i = 1; i < s.Size(); ++i) sum += double(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    const float typical = float(std::sqrt(sum / double(s.Size() - 1)));
    *seam = std::fabs(s[0] - s[s.Size() - 1]) / std::max(typical, 1e-6f);
    if (*seam > 6.0f) return "audible seam: jump of " + std::to_string(*seam) + " typical steps";
    return "";
}

int Run(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: soundgen <outdir> [--report] [--expect NAME...]\n");
        return 2;
    }
    const std::filesystem::path outdir = argv[1];
    bool report = false;
    bool expecting = false;
    std::set<std::string> expected;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--report")
            report = true;
        else if (arg == "--expect")
            expecting = true;
        else if (expecting)
            expected.insert(arg);
        else {
            std::fprintf(stderr, "soundgen: unknown argument '%s'\n", arg.c_str());
            return 2;
        }
    }

    const auto start = std::chrono::steady_clock::now();
    const std::vector<SoundRecipe> recipes = AllSounds();
    std::set<std::string> names;
    for (const SoundRecipe& r : recipes)
        if (!names.insert(r.name).second) {
            std::fprintf(stderr, "soundgen: two recipes named %s\n", r.name.c_str());
            return 1;
        }
    if (expecting && expected != names) {
        for (const std::string& n : expected)
            if (!names.count(n)) std::fprintf(stderr, "soundgen: no recipe for %s\n", n.c_str());
        for (const std::string& n : names)
            if (!expected.count(n))
                std::fprintf(stderr, "soundgen: %s is made but not listed in the build\n",
                             n.c_str());
        return 1;
    }

    std::error_code error;
    std::filesystem::create_directories(outdir, error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", outdir.c_str(),
                     error.message().c_str());
        return 1;
    }

    // Every recipe has its own seeds, so the order they run in changes nothing in the output.
    std::vector<Result> results(recipes.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < recipes.size(); i = next++) {
            Result& r = results[i];
            r.sound = Finish(recipes[i], recipes[i].make());
            r.problem = Check(recipes[i], r.sound, &r.seam);
            const std::string path = (outdir / (recipes[i].name + ".wav")).string();
            if (r.problem.empty() && !WriteWav16(path, r.sound)) r.problem = "cannot write " + path;
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& t : threads) t.join();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    int failures = 0;
    double seconds = 0;
    if (report) std::printf("%-40s %6s %8s %8s %6s\n", "sound", "sec", "peak dB", "rms dB", "seam");
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Result& r = results[i];
        seconds += r.sound.Duration();
        if (report) {
            std::printf("%-40s %6.3f %8.1f %8.1f", recipes[i].name.c_str(), r.sound.Duration(),
                        Db(r.sound.Peak()), Db(r.sound.Rms()));
            if (recipes[i].kind == SoundKind::Loop) std::printf(" %6.2f", r.seam);
            std::printf("\n");
        }
        if (!r.problem.empty()) {
            std::fprintf(stderr, "soundgen: %s: %s\n", recipes[i].name.c_str(), r.problem.c_str());
            ++failures;
        }
    }
    std::printf("soundgen: %zu sounds, %.1f s of audio, in %.0f ms\n", recipes.size(), seconds, ms);
    return failures ? 1 : 0;
}

}  // namespace
}  // namespace soundgen

int main(int argc, char** argv) {
    return soundgen::Run(argc, argv);
}
