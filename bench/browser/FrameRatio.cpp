// The whole frame of the late game (Engine::Frame and the software drawing) at 1000 balls, the
// same program built for the desktop and for the browser, so that bench.mjs can time both in one
// run and give their ratio. Prints one line: "frame: balls B width W best X ms mean Y ms".
//
//   frame_ratio [width] [rounds]   (defaults 1080 and 20; in the page, from its address)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "../PlayFieldRig.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    PlayFieldRig::Options o;
    o.balls = 1000;
    o.screenWidth = argc > 1 ? std::atoi(argv[1]) : 1080;
    o.screenHeight = o.screenWidth * 16 / 9;
    o.draw = true;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    PlayFieldRig rig(o);
    if (!rig.Ready()) {
        std::printf("frame: the rig failed: %s\n", rig.Failure().c_str());
        return 1;
    }
    // Each round replays the same sixty frames from the snapshot; the least disturbed is the best.
    // Its two halves are timed apart too, to show where a difference lies.
    double best = 1e9, total = 0, bestUpdate = 1e9, bestDraw = 1e9;
    for (int round = 0; round <= rounds; ++round) {
        rig.Rewind();
        double update = 0, draw = 0;
        for (int i = 0; i < 60; ++i) {
            const Clock::time_point t0 = Clock::now();
            rig.Frame();
            const Clock::time_point t1 = Clock::now();
            rig.Draw();
            update += std::chrono::duration<double, std::milli>(t1 - t0).count() / 60;
            draw += std::chrono::duration<double, std::milli>(Clock::now() - t1).count() / 60;
        }
        if (round == 0) continue;  // the first round warms what the snapshot left cold
        total += update + draw;
        best = std::min(best, update + draw);
        bestUpdate = std::min(bestUpdate, update);
        bestDraw = std::min(bestDraw, draw);
    }
    std::printf("frame: balls %d width %d best %.3f ms mean %.3f ms (update %.3f, draw %.3f) in "
                "flight %d\n",
                o.balls, o.screenWidth, best, total / rounds, bestUpdate, bestDraw,
                rig.BallsInFlight());
    return 0;
}
