/*
 * Implements how routines suspend, nest and recycle their frames. Awaiting a child moves the
 * shared state's leaf to it and runs it at once; when it ends, FinalAwaiter moves the leaf back
 * and resumes the parent, or marks the state done if there is none. A wait records its kind,
 * condition and deadline in the same state.
 */
#include "core/Routine.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <vector>

#include "core/Log.h"
#include "core/RoutineScheduler.h"

namespace engine {

double RoutineNow(bool real);

namespace {
// Coroutine frames are small and short-lived; recycling them by size class keeps the frame loop
// free of heap traffic once every kind of routine has run once.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;
std::vector<void*>& FreeList(std::size_t cls) {
    // Never destroyed: frames freed during static destruction still find their list.
    static auto* lists = new std::vector<void*>[kClasses];
    return lists[cls];
}
}  // namespace

// Sizes round up to 64-byte classes: 130 bytes gives class 3, a block of 192. Frames above 4032
// bytes reach class 64 and go straight to the heap.
void* Routine::promise_type::operator new(std::size_t size) {
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) return ::operator new(size);
    auto& list = FreeList(cls);
    if (!list.empty()) {
        void* p = list.back();
        list.pop_back();
        return p;
    }
    return ::operator new(cls* kGranule);
}

// Must compute the class exactly as operator new does, since it decides both where the block goes
// and how large its next user takes it to be.
void Routine::promise_type::operator delete(void* p, std::size_t size) {
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (cls >= kClasses) {
        ::operator delete(p);
        return;
    }
    FreeList(cls).push_back(p);
}

// The exception goes no further than the log. The routine then reaches its final suspend as if it
// had returned, so a waiting parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.parent) {
        if (p.state) p.state->leaf = p.parent;
        return p.parent;
    }
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    promise_type& child = handle.promise();
    // A child learns its state only when awaited, so deeper children receive it through the same
    // step.
    child.state = parent.promise().state;
    child.parent = parent;
    if (child.state) child.state->leaf = handle;
    return handle;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    // Assigned for every kind of wait, so a condition from an earlier wait is not left behind.
    s->condition = std::move(condition);
    if (kind == WaitKind::Seconds) {
        // A stored clock of 0 or more is the base, otherwise the current time. With clock 1.0, a
        // wait of 0.25 ends at 1.25 even if it is already 1.01.
        double base = s->clock >= 0 ? s->clock : RoutineNow(false);
        s->until = base + seconds;
    } else if (kind == WaitKind::RealSeconds) {
        double base = s->realClock >= 0 ? s->realClock : RoutineNow(true);
        s->until = base + seconds;
    }
}

}  // namespace engine
