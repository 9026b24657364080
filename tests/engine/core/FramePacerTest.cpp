// The window loop's pacing, on made-up clock readings: no test here sleeps.
#include "core/FramePacer.h"

#include <gtest/gtest.h>

using engine::FramePacer;
using namespace std::chrono_literals;

namespace {

TEST(FramePacerTest, SleepsOutTheRestOfEachFrameAndNeverRacesToCatchUp) {
    FramePacer pacer;
    const FramePacer::Clock::time_point start{10s};
    const auto frame = std::chrono::duration_cast<FramePacer::Clock::duration>(1s) / 60;
    struct Step {
        FramePacer::Clock::duration at;  // when the loop asks, from the start
        FramePacer::Clock::duration sleeps;
    } steps[] = {
        {0ms, frame},                            // a loop that takes no time sleeps whole frames
        {frame + 4ms, frame - 4ms},              // a frame that took 4 ms sleeps the rest
        {2 * frame + 20ms, 0ms},                 // one late frame is not slept
        {3 * frame + 20ms, 0ms},                 // ... the next is due at once, still in step
        {3 * frame + 500ms, 0ms},                // a stall of half a second
        {3 * frame + 500ms + 1ms, frame - 1ms},  // counts on from the stall, with no burst
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((std::chrono::duration<double, std::milli>(s.at).count()));
        EXPECT_EQ(pacer.Delay(start + s.at, 60), s.sleeps);
    }
}

TEST(FramePacerTest, RateBelowOneMeansSixtyFramesASecond) {
    for (int rate : {0, -1}) {
        FramePacer pacer;
        EXPECT_EQ(pacer.Delay(FramePacer::Clock::time_point{1s}, rate),
                  std::chrono::duration_cast<FramePacer::Clock::duration>(1s) / 60);
    }
    FramePacer pacer;
    EXPECT_EQ(pacer.Delay(FramePacer::Clock::time_point{1s}, 30),
              std::chrono::duration_cast<FramePacer::Clock::duration>(1s) / 30);
}

}  // namespace
