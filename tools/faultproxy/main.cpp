// bricks-faultproxy: the chaos test's unreliable network between the game and the account server.
//   bricks-faultproxy --target-port P [--port N] [--port-file F] [--seed S] [--rate R]
//                     [--faults cut-up,cut-down,cut-reply,blackhole,delay,drop,reset] [--log F]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "FaultProxy.h"

using namespace faultproxy;

namespace {
// Returns the exit code, 2, so that main can report and leave in one statement; a proxy that
// cannot listen exits with 1.
int Usage(const char* why) {
    std::fprintf(stderr,
                 "bricks-faultproxy: %s\nusage: bricks-faultproxy --target-port P [--port N] "
                 "[--port-file F] [--seed S] [--rate R] [--faults LIST] [--log FILE]\n",
                 why);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    int port = 0, target = 0;
    uint64_t seed = 1;
    double rate = 0;
    std::string portFile, logFile,
        faults = "cut-up,cut-down,cut-reply,blackhole,delay,drop,reset";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each flag takes a value, so the arguments are read in pairs.
        if (i + 1 >= argc) return Usage(("no value after " + a).c_str());
        std::string v = argv[++i];
        // Stays null for the text flags, so the check after the chain touches numbers only: "80x"
        // leaves it at the "x" and is refused.
        char* end = nullptr;
        if (a == "--port")
            port = int(std::strtol(v.c_str(), &end, 10));
        else if (a == "--target-port")
            target = int(std::strtol(v.c_str(), &end, 10));
        else if (a == "--seed")
            seed = std::strtoull(v.c_str(), &end, 10);
        else if (a == "--rate")
            rate = std::strtod(v.c_str(), &end);
        else if (a == "--port-file")
            portFile = v;
        else if (a == "--log")
            logFile = v;
        else if (a == "--faults")
            faults = v;
        else
            return Usage(("unknown flag " + a).c_str());
        if (end && *end) return Usage(("not a number: " + v).c_str());
    }
    if (target <= 0 || target > 65535) return Usage("--target-port is needed");
    std::optional<std::vector<FaultKind>> kinds = KindsNamed(faults);
    if (!kinds) return Usage(("unknown fault in " + faults).c_str());
    // The proxy's own sends already pass MSG_NOSIGNAL; this covers writes to a stderr or log whose
    // reader has gone.
    std::signal(SIGPIPE, SIG_IGN);
    FILE* log = logFile.empty() ? nullptr : std::fopen(logFile.c_str(), "a");
    if (!logFile.empty() && !log) return Usage(("cannot write " + logFile).c_str());
    {
        // The enclosing block ends the proxy's life before the log it points to is closed.
        FaultProxy proxy(port, target, FaultPlan(seed, rate, *kinds), log);
        if (proxy.Port() == 0) return 1;
        if (!portFile.empty()) {
            // Written under another name and then renamed, so that whoever waits for the file does
            // not find it half written. The temporary stream closes at the end of its statement,
            // before the rename.
            std::string tmp = portFile + ".tmp";
            std::ofstream(tmp) << proxy.Port() << "\n";
            std::rename(tmp.c_str(), portFile.c_str());
        }
        proxy.Run();
    }
    if (log) std::fclose(log);
    return 0;
}
