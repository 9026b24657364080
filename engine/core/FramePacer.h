#pragma once
// Keeps a loop that draws to the screen at a frame rate: Wait sleeps until the next frame is due.
// Vsync does this on most displays, but not on every driver (software drawing, a hidden or
// offscreen window), and a loop left to spin takes every core it can get.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // How long to sleep at `now` so that frames come at `framesPerSecond` (60 where it is not
    // above 0). A loop that fell more than a frame behind (a stall, a dragged window) counts on
    // from `now` instead of racing to catch up.
    Clock::duration Delay(Clock::time_point now, int framesPerSecond);
    void Wait(int framesPerSecond);

private:
    Clock::time_point due{};
};

}  // namespace engine
