/*
 * Collects log lines in one process-wide state that is built on first use. Write stamps each line
 * with the frame last set, stores it and then prints it if echo is on, so silenced lines can still
 * be found by Contains. The list grows until Clear, which leaves the frame and echo settings
 * alone.
 */
#include "core/Log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<LogEntry> entries;
    long frame = 0;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    LogState& s = State();
    s.entries.push_back({level, text, s.frame});
    if (s.echo) std::fprintf(stderr, "[%s %ld] %s\n", LevelName(level), s.frame, text.c_str());
}

void Log::SetFrame(long frame) {
    State().frame = frame;
}
void Log::SetEcho(bool echo) {
    State().echo = echo;
}
// Refers to the live list: a later Write or Clear can invalidate iterators and element references
// taken from it.
const std::vector<LogEntry>& Log::Entries() {
    return State().entries;
}
void Log::Clear() {
    State().entries.clear();
}

bool Log::Contains(const std::string& text) {
    for (const auto& e : State().entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace engine
