// The headless script reader on any bytes: it never crashes, a refusal names the line and why,
// and what it takes it takes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Log.h"
#include "driver/HeadlessDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::HeadlessDriver first({}, nullptr);
    std::string error;
    const bool taken = first.LoadScriptText(text, &error);
    if (!taken && error.rfind("line ", 0) != 0) __builtin_trap();
    engine::HeadlessDriver second({}, nullptr);
    std::string again;
    if (second.LoadScriptText(text, &again) != taken || again != error) __builtin_trap();
    engine::Log::Clear();
    return 0;
}
