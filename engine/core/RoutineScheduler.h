#pragma once
// Runs the started routines once per frame, in start order. Owned by the Engine.
#include <memory>
#include <vector>

#include "core/Routine.h"

namespace engine {

struct RoutineState {
    unsigned long id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // the innermost routine, the one that is waiting
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    long startFrame = 0;
    // Game and real time at which the last timed wait of this routine ended, so that the next
    // wait counts from there rather than from the frame that happened to resume it.
    double clock = -1, realClock = -1;
    bool done = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOf(const Component* owner);
    // Resumes every routine whose wait is over. Routines started during the tick wait for the next.
    void Tick(double time, double realTime, long frame);
    bool IsRunning(RoutineHandle handle) const;
    size_t Count() const;

    // The routine being resumed right now (read by the awaiters).
    static RoutineState* current;

private:
    void Resume(RoutineState& s);
    void Finish(RoutineState& s);
    std::vector<std::unique_ptr<RoutineState>> states;
    std::vector<std::unique_ptr<RoutineState>> spare;
    unsigned long nextId = 1;
};

}  // namespace engine
