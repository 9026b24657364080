#pragma once
// Engine log: information, warning and error lines on standard error, tagged with the frame.
// Every line is also kept in order so that tests and the headless dump can read it back.
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    long frame;
};

class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // The frame number printed with each line; the main loop sets it once per frame.
    static void SetFrame(long frame);
    // Lines are echoed to standard error unless silenced (benchmarks, quiet tests).
    static void SetEcho(bool echo);

    static const std::vector<LogEntry>& Entries();
    static void Clear();
    static bool Contains(const std::string& text);
    static const char* LevelName(LogLevel level);
};

}  // namespace engine
