#pragma once
// `text` as one word of a sh command line, whatever it holds: wrapped in single quotes, each
// single quote inside closed, escaped and opened again. For tests that run a program through the
// shell (popen, system) with paths that may hold spaces or shell syntax.
#include <string>

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
