#pragma once
// Counts the calls of the global operator new in this program, and apart from them the calls of
// malloc and its kin (AllocationCounter.cpp replaces both), and, while tracing is on, groups the
// allocations by call stack so that a report can say where every one of them comes from.
// Single-threaded use: the benchmarks run on the main thread.
#include <cstddef>
#include <cstdint>

class AllocationCounter {
public:
    // Calls of any form of operator new (and new[]) since the program started, and their bytes.
    static std::uint64_t Count();
    static std::uint64_t Bytes();
    // Calls of malloc, calloc, realloc and the aligned forms made by anything but operator new
    // (SQLite, SDL, the C parts of the standard library).
    static std::uint64_t CCount();

    // Records the call stack of every allocation from now on, identical stacks counted together
    // (up to kMaxStacks different ones; the rest are only counted). Tracing is slow: it is for
    // finding the sources, never inside a timed loop. A new start forgets the last trace.
    static void StartTrace();
    static void StopTrace();
    static bool HasTrace();
    // Prints the trace to standard error as counts a frame over `frames` frames: first by the
    // line that called operator new, then the `stacksShown` most frequent whole stacks. Each
    // stack frame reads function+offset (module+offset); the second is for
    // `addr2line -f -C -i -e MODULE OFFSET` on a build with debug information.
    static void PrintTrace(const char* title, int frames, int stacksShown = 12);

    static constexpr int kMaxStacks = 512;
    static constexpr int kMaxDepth = 24;
};
