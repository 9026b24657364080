#pragma once
// Hands an address the link opener has accepted to whatever shows it: on a desktop a program
// (xdg-open) started with the address as its one argument; in the browser a new tab.
#include <string>

namespace engine {

struct LinkLauncher {
    // False, with a log line, when nothing could be started.
    static bool Launch(const std::string& program, const std::string& url);
};

}  // namespace engine
