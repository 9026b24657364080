#pragma once
// Timed routines as C++20 coroutines: `Routine Foo() { co_await Wait(0.2f); ... }`.
// A routine is started by a component (Component::StartCoroutine), runs at once up to its first
// wait, and is resumed by the engine once per frame after Update. It belongs to that component and
// is stopped when the component's object is deactivated or destroyed.
#include <coroutine>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, Until };

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Coroutine frames come from a free list so that steady play allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // `co_await child;` runs another routine to its end before going on.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle, {}); }

private:
    void Destroy() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle;
};

// The identity of a started routine, for StopCoroutine. Stays valid (and inert) after it ends.
struct RoutineHandle {
    unsigned long id = 0;
    explicit operator bool() const { return id != 0; }
};

// Awaitables. Waits carry the frame's overshoot forward: a routine that waits 0.035 s ten times
// resumes at 0.35 s of game time as near as the frames allow, not ten whole frames later each.
// Built by the functions below, never braced in place: g++ 12 destroys an aggregate made inside
// a co_await expression twice, and the constructor keeps this one out of that case.
struct WaitAwaiter {
    WaitAwaiter(WaitKind kind, double seconds, std::function<bool()> condition)
        : kind(kind), seconds(seconds), condition(std::move(condition)) {}

    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Seconds of game time (stands still while the time scale is 0).
inline WaitAwaiter Wait(double seconds) {
    return {WaitKind::Seconds, seconds, {}};
}
// Seconds of real time (goes on during a pause).
inline WaitAwaiter WaitRealtime(double seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
// g++ 12 destroys a closure made inside a co_await expression twice, and nothing the callee does
// can undo that. So a condition that owns something (a shared_ptr, a string, a std::function) is
// taken only as a named local; one made in place must be harmless to destroy twice:
//     auto answered = [reply] { return reply->done; };  // owns `reply`
//     co_await WaitUntil(answered);
//     co_await WaitUntil([raw = reply.get()] { return raw->done; });  // plain pointer: fine
template <class F>
concept ConditionSafeInAnAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

// Resumes in the first frame in which `condition` holds (tested once per frame).
template <class F>
requires ConditionSafeInAnAwait<F> WaitAwaiter WaitUntil(F&& condition) {
    return {WaitKind::Until, 0, std::function<bool()>(std::forward<F>(condition))};
}

}  // namespace engine
