/*
 * Turns the argument list into AppOptions fields and holds the usage text. Parse walks the list
 * once, a local lambda takes the word after a flag that needs one, and the first problem ends the
 * walk with a message. Fields are written as their flags are met, so after a failure the earlier
 * ones keep their new values, and a repeated flag keeps its last one.
 */
#include "AppOptions.h"

#include <cstdlib>

const char* AppOptions::Usage() {
    return "usage: bricks [--headless] [--data-dir DIR] [--seed N] [--screen WxH] [--scene NAME] "
           "[--autoplay]\n"
           "              [--script FILE] [--dump FILE] [--record FILE] [--ledger FILE]\n"
           "              [--renderer auto|gpu|software]\n"
           "              [--server-url URL] [--ca-file FILE] ...\n";
}

bool AppOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so that the loop does not read it as a
        // flag. The end of the list, an empty word or one starting with "--" counts as missing:
        // "--dump --headless" fails at --dump, while "-5" passes here and is left to the flag's
        // own check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0 || args[i + 1].empty()) {
                *error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--script") {
            if (!value(script)) return false;
        } else if (a == "--dump") {
            if (!value(dump)) return false;
        } else if (a == "--record") {
            if (!value(record)) return false;
        } else if (a == "--ledger") {
            if (!value(ledger)) return false;
        } else if (a == "--renderer") {
            if (!value(v)) return false;
            if (v != "auto" && v != "gpu" && v != "software") {
                *error = "--renderer takes auto, gpu or software, not " + v;
                return false;
            }
            drawing = v;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            // strtoul accepts a minus sign and wraps the result, so the sign is refused by hand;
            // *end catches trailing characters, as in "12a".
            if (v.empty() || *end || v[0] == '-' || n > 0xFFFFFFFFul) {
                *error = "--seed takes a whole number from 0 to 4294967295, not " + v;
                return false;
            }
            seed = static_cast<unsigned>(n);
            seedGiven = true;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            // For "800x600" x is 3, which leaves "800" and "600". Without an x both halves are
            // empty and refused; "800x600x2" is refused because e2 stops at the second x.
            size_t x = v.find('x');
            std::string ws = x == std::string::npos ? "" : v.substr(0, x);
            std::string hs = x == std::string::npos ? "" : v.substr(x + 1);
            char* e1 = nullptr;
            char* e2 = nullptr;
            long w = std::strtol(ws.c_str(), &e1, 10);
            long h = std::strtol(hs.c_str(), &e2, 10);
            if (ws.empty() || hs.empty() || *e1 || *e2 || w < 64 || h < 64 || w > 8192 ||
                h > 8192) {
                *error = "--screen takes WIDTHxHEIGHT in pixels, 64 to 8192 each, not " + v;
                return false;
            }
            screenWidth = static_cast<int>(w);
            screenHeight = static_cast<int>(h);
        } else {
            *error = "unknown flag " + a;
            return false;
        }
    }
    // Checked after the loop, so that --headless may also follow --script or --dump.
    if (!headless && (!script.empty() || !dump.empty())) {
        *error = "--script and --dump need --headless";
        return false;
    }
    return true;
}
