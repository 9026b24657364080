#pragma once
// Opening a web address the way a phone hands it to its browser. Only http and https addresses
// are opened; anything else (javascript:, file:, a bare path) is refused with a log line. The
// window app has the desktop's opener (xdg-open) start it, with the address as its one argument
// and no shell in between; otherwise (headless runs, tests) nothing is started and the address is
// only recorded.
#include <string>
#include <vector>

namespace engine {

class LinkOpener {
public:
    // True when the address was accepted (opened, or recorded where nothing is started).
    static bool OpenURL(const std::string& url);
    // An address the opener may be given: http:// or https:// with a host, no blanks or controls.
    static bool IsOpenable(const std::string& url);

    // Start a program for each accepted address; empty (the default) starts nothing.
    static void UseProgram(const std::string& program);
    static constexpr const char* kDesktopOpener = "xdg-open";

    // The accepted addresses of this run, in order.
    static const std::vector<std::string>& Opened();
    static void Reset();
};

}  // namespace engine
