/*
 * Turns a frame rate into sleeps by moving one stored deadline on by a period per call, so a late
 * frame shortens the next sleep.
 */
#include "core/FramePacer.h"

#include <thread>

namespace engine {

FramePacer::Clock::duration FramePacer::Delay(Clock::time_point now, int framesPerSecond) {
    const int rate = framesPerSecond > 0 ? framesPerSecond : 60;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate;
    if (due == Clock::time_point{}) due = now;
    due += period;
    if (now < due) return due - now;
    // Smaller lateness is kept: at 60, a call 5 ms late returns zero and the next deadline stays
    // on schedule.
    if (now - due > period) due = now;
    return Clock::duration::zero();
}

void FramePacer::Wait(int framesPerSecond) {
    const Clock::duration delay = Delay(Clock::now(), framesPerSecond);
    if (delay > Clock::duration::zero()) std::this_thread::sleep_for(delay);
}

}  // namespace engine
