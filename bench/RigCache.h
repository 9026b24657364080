#pragma once
// The one play-field rig of the process, kept between the runs of a benchmark: setting up a
// volley of 1000 takes 35 simulated seconds. Only one engine may live at a time, so asking for
// other options replaces it. Also what every rig started from, for the bare Box2D world.
#include <map>
#include <vector>

#include "PlayFieldRig.h"

struct FieldStart {
    std::vector<engine::Vector2> bricks;
    std::vector<BallState> balls;
};

PlayFieldRig* RigFor(const PlayFieldRig::Options& options);
PlayFieldRig* RigFor(int balls);
void ReleaseRig();
// The field of the last ready rig with this many balls, or null.
const FieldStart* StartFor(int balls);

// The best times of the run, by ball count (and screen width), for the closing tables.
struct BenchResults {
    std::map<int, double> playSecond, bareSecond, sweptSecond;
    std::map<std::pair<int, int>, double> frameMs;  // (balls, screen width): the whole frame
    std::map<std::pair<int, int>, double> windowFrameMs;  // (balls, window width)
    std::map<int, double> fastForwardFrameMs;
};
BenchResults& Results();

// The frame, physics, fast-forward and window benchmarks (FrameBenchmarks.cpp), registered after
// the others so that start-up stays the process's first, and their closing tables.
void RegisterFrameBenchmarks();
void PrintResultTables();
