#pragma once
// The command line of the `bricks` executable.
#include <string>
#include <vector>

struct AppOptions {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    bool seedGiven = false;
    unsigned seed = 1;
    int screenWidth = 0, screenHeight = 0;
    std::string scene;
    std::string script;
    std::string dump;
    std::string record;  // the replay script to write, window or headless
    std::string ledger;  // where each wallet change the player caused is appended, one a line
    std::string drawing = "auto";  // --renderer: auto, gpu or software (a window's drawing)

    // Reads the flags; false with a message for a flag it cannot use.
    bool Parse(const std::vector<std::string>& args, std::string* error);
    static const char* Usage();
};
