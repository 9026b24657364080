// The rich-text markup on any bytes: the runs are never empty, their sizes and colours stay
// drawable, and together they read as the stripped text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "render/internal/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::Color base{0.2f, 0.4f, 0.6f, 0.8f};
    std::string joined;
    for (const engine::TextRun& run : engine::RichText::Parse(text, base, 40.f)) {
        if (run.text.empty()) __builtin_trap();
        if (!(run.size > 0.f && run.size <= engine::RichText::kMaxSize) && run.size != 40.f)
            __builtin_trap();
        for (float c : {run.color.r, run.color.g, run.color.b, run.color.a})
            if (!(c >= 0.f && c <= 1.f)) __builtin_trap();
        joined += run.text;
    }
    if (joined != engine::RichText::Strip(text)) __builtin_trap();
    return 0;
}
