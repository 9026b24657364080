#pragma once
// Game time. The simulation never reads the wall clock: the main loop (window or headless driver)
// advances it by one frame at a time, so tests and benchmarks are exact and repeatable.
namespace engine {

class Time {
public:
    static float time() { return static_cast<float>(state.time); }
    static double timeAsDouble() { return state.time; }
    // Inside FixedUpdate and contact callbacks this is the fixed step, as the game expects.
    static float deltaTime() { return state.inFixedStep ? fixedDeltaTime() : state.deltaTime; }
    static float unscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float timeScale() { return state.timeScale; }
    static void SetTimeScale(float scale) { state.timeScale = scale < 0 ? 0 : scale; }
    static float fixedDeltaTime() { return 0.02f; }
    static long frameCount() { return state.frameCount; }
    static double realtimeSinceStartup() { return state.realtime; }
    static float unscaledTime() { return static_cast<float>(state.realtime); }
    static int targetFrameRate() { return state.targetFrameRate; }
    // Fixed steps run for each one that falls due: 2 plays the simulation at twice the speed
    // while scaled time, routines and tweens keep theirs (1 to 8).
    static int fixedStepRepeat() { return state.fixedStepRepeat; }
    static void SetFixedStepRepeat(int n) { state.fixedStepRepeat = n < 1 ? 1 : n > 8 ? 8 : n; }
    static void SetTargetFrameRate(int fps) { state.targetFrameRate = fps; }

    struct State {
        double time = 0, realtime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        long frameCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = -1;
        int fixedStepRepeat = 1;
    };
    // Written by the Engine's frame loop only.
    static State state;
};

}  // namespace engine
