/*
 * Runs coroutines a frame at a time. Start takes over the coroutine's handle, stores it in a state
 * and runs it at once to its first suspension; Tick later looks at what a stored state waits for
 * and resumes it when that is over. Finish destroys the coroutine and marks the state done, but
 * the state stays listed until the end of Tick, which moves it to the spare list that Start draws
 * from.
 */
#include "core/RoutineScheduler.h"

#include <algorithm>

#include "core/Time.h"

namespace engine {

RoutineState* RoutineScheduler::current = nullptr;

double RoutineNow(bool real) {
    return real ? Time::realtimeSinceStartup() : Time::time();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states)
        if (s->root) s->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    std::unique_ptr<RoutineState> sp;
    if (!spare.empty()) {
        sp = std::move(spare.back());
        spare.pop_back();
        *sp = RoutineState{};
    } else {
        sp = std::make_unique<RoutineState>();
    }
    RoutineState& s = *sp;
    s.id = nextId++;
    s.owner = owner;
    s.root = h;
    s.leaf = h;
    // Tick skips a state that started in the frame it is running, so the first two stretches of a
    // routine fall in different frames.
    s.startFrame = Time::frameCount();
    h.promise().state = &s;
    states.push_back(std::move(sp));
    RoutineHandle handle{s.id};
    Resume(s);
    return handle;
}

void RoutineScheduler::Resume(RoutineState& s) {
    // A running routine can start another, which nests this call, so the outer routine is put back
    // as current afterwards.
    RoutineState* previous = current;
    current = &s;
    s.wait = WaitKind::None;
    s.leaf.resume();
    current = previous;
    if (s.done) Finish(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    s.done = true;
    if (current == &s) return;  // destroyed once it has suspended
    if (s.root) s.root.destroy();
    s.root = {};
    s.leaf = {};
    s.owner = nullptr;
    s.condition = nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& s : states)
        if (s->id == handle.id && !s->done) Finish(*s);
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& s : states)
        if (s->owner == owner && !s->done) Finish(*s);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& s : states)
        if (s->id == handle.id) return !s->done;
    return false;
}

size_t RoutineScheduler::Count() const {
    size_t n = 0;
    for (auto& s : states) n += s->done ? 0 : 1;
    return n;
}

void RoutineScheduler::Tick(double time, double realTime, long frameNumber) {
    constexpr double kEps = 1e-6;
    size_t count = states.size();  // routines started during the tick wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        RoutineState& s = *states[i];
        if (s.done || s.startFrame == frameNumber) continue;
        bool ready = false;
        switch (s.wait) {
            case WaitKind::Seconds:
                // The small margin absorbs rounding in the summed clock: at 0.9999995 a wait until
                // 1.0 counts as over.
                ready = time + kEps >= s.until;
                if (ready) s.clock = s.until;
                break;
            case WaitKind::RealSeconds:
                ready = realTime + kEps >= s.until;
                if (ready) s.realClock = s.until;
                break;
            case WaitKind::NextFrame:
            case WaitKind::None:
                ready = true;
                s.clock = s.realClock = -1;
                break;
            case WaitKind::Until:
                ready = !s.condition || s.condition();
                if (ready) s.clock = s.realClock = -1;
                break;
        }
        if (ready) Resume(s);
        if (s.done && s.root) Finish(s);
    }
    // Recycle finished states without disturbing start order (and without a temporary buffer).
    size_t w = 0;
    // With A, B (done) and C, B goes to the spare list, C moves into slot 1 and the resize to 2
    // drops the emptied slot. It runs to the full size, not `count`, to take in routines that
    // started and finished during this tick.
    for (size_t r = 0; r < states.size(); ++r) {
        if (states[r]->done)
            spare.push_back(std::move(states[r]));
        else
            states[w++] = std::move(states[r]);
    }
    states.resize(w);
}

}  // namespace engine
