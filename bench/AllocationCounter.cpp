/*
 * Replaces the program's C heap functions and global operator new and delete with versions that
 * count each request and then hand it to glibc's allocator. Requests pass through Allocate,
 * AllocateAligned or CountC into Note, which adds to the totals and, between StartTrace and
 * StopTrace, has Trace file the call stack in a fixed table. PrintTrace then reports that table
 * twice, by allocating line and by whole stack. The order of the top three frames matters: the
 * report skips them by number, so a helper added to or removed from that path shifts every
 * reported site.
 */
#include "AllocationCounter.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// glibc's own allocator, under the names it exports for programs that replace malloc.
extern "C" {
// Calling these directly bypasses the replacements below. Through plain malloc, operator new would
// be counted twice, and malloc itself would recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);
}

namespace {
// The values index count and bytes, so operator new and the C heap keep separate totals.
enum Kind { kNew = 0, kMalloc = 1 };
std::atomic<std::uint64_t> count[2];
std::atomic<std::uint64_t> bytes[2];

// One distinct call stack, with the number of requests made from it and the sum of their sizes.
// Only the first depth entries of frames are filled.
struct Stack {
    void* frames[AllocationCounter::kMaxDepth];
    int depth;
    Kind kind;
    std::uint64_t calls;
    std::uint64_t bytes;
};
// A fixed table, so that recording a stack needs no allocation of its own. Entries from stackCount
// on are unused or left over from an earlier trace.
Stack stacks[AllocationCounter::kMaxStacks];
int stackCount = 0;
// Requests whose stack found no room in the table; their sizes are not kept.
std::uint64_t untraced = 0;
bool tracing = false;
// backtrace() may allocate the first time it unwinds; never trace inside a trace.
thread_local bool inTrace = false;

// Inlined into Note, so that the stack always has the same frames above the caller.
__attribute__((always_inline)) inline void Trace(std::size_t size, Kind kind) {
    // Anything backtrace allocates comes back into Note on this thread. The flag lets it be
    // counted but stops it from starting another trace.
    inTrace = true;
    void* frames[AllocationCounter::kMaxDepth];
    // A stack deeper than kMaxDepth is cut off there, so stacks that differ only beyond that depth
    // share one entry.
    int depth = backtrace(frames, AllocationCounter::kMaxDepth);
    bool found = false;
    for (int i = 0; i < stackCount && !found; ++i) {
        Stack& s = stacks[i];
        // The depth is compared first, since memcmp may only look at frames that both stacks
        // filled.
        if (s.depth != depth ||
            std::memcmp(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth)) != 0)
            continue;
        s.calls += 1;
        s.bytes += size;
        found = true;
    }
    if (!found) {
        if (stackCount < AllocationCounter::kMaxStacks) {
            Stack& s = stacks[stackCount++];
            std::memcpy(s.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
            s.depth = depth;
            s.kind = kind;
            s.calls = 1;
            s.bytes = size;
        } else {
            untraced += 1;
        }
    }
    inTrace = false;
}

// Never inlined, and never tail-called: every traced stack starts with Note, then Allocate (or
// AllocateAligned, or CountC) and then operator new (or malloc and its kin), whatever the
// optimiser does.
__attribute__((noinline)) void Note(std::size_t size, Kind kind) {
    // Relaxed order is enough: these are plain sums, and no other data is published through them.
    // The request is counted before it is tried, so a failed one counts too.
    count[kind].fetch_add(1, std::memory_order_relaxed);
    bytes[kind].fetch_add(size, std::memory_order_relaxed);
    if (tracing && !inTrace) Trace(size, kind);
}

__attribute__((noinline)) void* Allocate(std::size_t size) {
    Note(size, kNew);
    // operator new must return a non-null pointer even for size 0, hence the one byte. The total
    // still records the 0 that was asked for.
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note(size, kNew);
    std::size_t a = static_cast<std::size_t>(align);
    // Raises small alignments to that of a pointer: where pointers take 8 bytes, a request for 4
    // becomes 8.
    if (a < sizeof(void*)) a = sizeof(void*);
    if (void* p = __libc_memalign(a, size ? size : 1)) return p;
    throw std::bad_alloc();
}

__attribute__((noinline)) void CountC(std::size_t size) {
    Note(size, kMalloc);
    asm volatile("" : : : "memory");  // not a tail call: this frame stays on the stack
}

// Something after the call keeps operator new's own frame on the stack.
inline void* NoTail(void* p) {
    // The empty asm takes p as its input, so it has to come after the call that produced p.
    asm volatile("" : : "r"(p) : "memory");
    return p;
}

// Prints one frame; false once the stack has left the program for the benchmark library.
bool PrintFrame(void* address) {
    Dl_info info{};
    // An address that belongs to no loaded module is printed raw, and the walk goes on.
    if (!dladdr(address, &info)) {
        std::fprintf(stderr, "      %p\n", address);
        return true;
    }
    const char* module = info.dli_fname ? std::strrchr(info.dli_fname, '/') : nullptr;
    module = module ? module + 1 : (info.dli_fname ? info.dli_fname : "?");
    // The return address points after the call; one byte back is inside the calling line.
    auto offset = reinterpret_cast<std::uintptr_t>(address) -
                  reinterpret_cast<std::uintptr_t>(info.dli_fbase) - 1;
    // Stays null when there is no symbol or it does not demangle; the raw name, or "?", is printed
    // then. The buffer comes from malloc, so it is freed below, where null does no harm.
    char* demangled = nullptr;
    const char* name = info.dli_sname ? info.dli_sname : "?";
    if (info.dli_sname) {
        int status = 0;
        demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
        if (status == 0 && demangled) name = demangled;
    }
    long within = info.dli_saddr
                      ? static_cast<long>(reinterpret_cast<std::uintptr_t>(address) -
                                          reinterpret_cast<std::uintptr_t>(info.dli_saddr))
                      : 0;
    // The library's own frame is not printed either; it only ends the walk.
    bool inBenchmarkLibrary = std::strstr(module, "libbenchmark") != nullptr;
    if (!inBenchmarkLibrary)
        std::fprintf(stderr, "      %.140s+0x%lx  (%s+0x%lx)\n", name, within, module,
                     static_cast<unsigned long>(offset));
    std::free(demangled);
    return !inBenchmarkLibrary;
}
}  // namespace

std::uint64_t AllocationCounter::Count() {
    // Covers operator new only. Allocate goes straight to __libc_malloc, so these requests do not
    // show up in CCount as well.
    return count[kNew].load(std::memory_order_relaxed);
}
std::uint64_t AllocationCounter::Bytes() {
    return bytes[kNew].load(std::memory_order_relaxed);
}
std::uint64_t AllocationCounter::CCount() {
    return count[kMalloc].load(std::memory_order_relaxed);
}

void AllocationCounter::StartTrace() {
    // Unwind once first: the first backtrace() loads the unwinder.
    void* warm[4];
    // The warm-up runs under the flag, so what the unwinder allocates while loading never enters
    // the table.
    inTrace = true;
    backtrace(warm, 4);
    inTrace = false;
    // Resetting the count is enough to empty the table, as a slot is rewritten in full when it is
    // taken again. The running totals are left alone.
    stackCount = 0;
    untraced = 0;
    tracing = true;
}

void AllocationCounter::StopTrace() {
    tracing = false;
}
bool AllocationCounter::HasTrace() {
    // Stays true after StopTrace, until the next StartTrace empties the table.
    return stackCount > 0;
}

// Call it with tracing stopped: PrintFrame allocates while demangling, and those requests would
// otherwise enter the table being read.
void AllocationCounter::PrintTrace(const char* title, int frames, int stacksShown) {
    std::uint64_t total = untraced;
    for (int i = 0; i < stackCount; ++i) total += stacks[i].calls;
    // 30 calls over 60 frames give 0.50; with no frames the rate is shown as 0 instead of dividing
    // by zero.
    auto perFrame = [frames](std::uint64_t n) {
        return frames > 0 ? static_cast<double>(n) / frames : 0.0;
    };
    std::fprintf(stderr, "\n== %s: %llu allocations in %d frames (%.2f a frame), %d call stacks\n",
                 title, static_cast<unsigned long long>(total), frames, perFrame(total),
                 stackCount);
    if (untraced)
        std::fprintf(stderr, "  (%llu more from stacks past the first %d)\n",
                     static_cast<unsigned long long>(untraced), kMaxStacks);

    // First by the code that called operator new or malloc (frame 3: frames 0..2 are Note,
    // Allocate or CountC, and operator new or malloc), whatever called it.
    void* sites[kMaxStacks];
    std::uint64_t siteCalls[kMaxStacks] = {};
    Kind siteKind[kMaxStacks] = {};
    int siteCount = 0;
    for (int i = 0; i < stackCount; ++i) {
        // Stacks too short to have a caller at frame 3 are gathered under one null site.
        void* site = stacks[i].depth > 3 ? stacks[i].frames[3] : nullptr;
        int k = 0;
        while (k < siteCount && sites[k] != site) ++k;
        // k reaches siteCount only when no earlier stack had this site, so a new entry is opened.
        // With stacks of 5 and 7 calls from one line, the site ends up with 12.
        if (k == siteCount) {
            siteKind[k] = stacks[i].kind;
            sites[siteCount++] = site;
        }
        siteCalls[k] += stacks[i].calls;
    }
    std::fprintf(stderr, "  by the line that allocates:\n");
    bool done[kMaxStacks] = {};
    for (int n = 0; n < siteCount; ++n) {
        // Picks the largest remaining site in each round. Since n is below siteCount, one is
        // always left and best cannot stay -1; on a tie the earlier site wins.
        int best = -1;
        for (int k = 0; k < siteCount; ++k)
            if (!done[k] && (best < 0 || siteCalls[k] > siteCalls[best])) best = k;
        done[best] = true;
        std::fprintf(stderr, "    %8.3f a frame (%llu, %s):\n", perFrame(siteCalls[best]),
                     static_cast<unsigned long long>(siteCalls[best]),
                     siteKind[best] == kNew ? "operator new" : "malloc");
        PrintFrame(sites[best]);
    }

    std::fprintf(stderr, "  the %d most frequent call stacks:\n", stacksShown);
    bool shown[kMaxStacks] = {};
    for (int n = 0; n < stackCount && n < stacksShown; ++n) {
        int best = -1;
        for (int i = 0; i < stackCount; ++i)
            if (!shown[i] && (best < 0 || stacks[i].calls > stacks[best].calls)) best = i;
        shown[best] = true;
        const Stack& s = stacks[best];
        std::fprintf(stderr, "  -- %.3f a frame (%llu calls of %s, %llu bytes):\n",
                     perFrame(s.calls), static_cast<unsigned long long>(s.calls),
                     s.kind == kNew ? "operator new" : "malloc",
                     static_cast<unsigned long long>(s.bytes));
        // Starts at the caller, past the three counting frames, and stops where the benchmark
        // library begins.
        for (int f = 3; f < s.depth; ++f)
            if (!PrintFrame(s.frames[f])) break;
    }
}

// The C heap, replaced by thin counting forwarders to glibc's own allocator: the libraries the game
// uses (SQLite, SDL, libstdc++ outside operator new) allocate through these.
extern "C" {
void* malloc(std::size_t size) {
    CountC(size);
    return NoTail(__libc_malloc(size));
}
void* calloc(std::size_t n, std::size_t size) {
    CountC(n * size);
    return NoTail(__libc_calloc(n, size));
}
void* realloc(void* p, std::size_t size) {
    // A resize counts as a new request for its full new size, not for the growth: going from 100
    // to 150 bytes adds 150.
    CountC(size);
    return NoTail(__libc_realloc(p, size));
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    CountC(size);
    return NoTail(__libc_memalign(align, size));
}
void* memalign(std::size_t align, std::size_t size) {
    CountC(size);
    return NoTail(__libc_memalign(align, size));
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    // A power of two shares no bit with the number below it: 16 & 15 is 0, but 24 & 23 is 16, so
    // 24 is refused. Refused requests are not counted, and *out is left untouched on either error.
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
    CountC(size);
    void* p = __libc_memalign(align, size);
    if (!p) return 12;  // ENOMEM
    *out = NoTail(p);
    return 0;
}
void free(void* p) {
    // Frees are not counted, so the totals show requests made and not memory in use.
    __libc_free(p);
}
}

// The replaced global allocation functions: every form counts, every form frees with free().
void* operator new(std::size_t n) {
    return NoTail(Allocate(n));
}
void* operator new[](std::size_t n) {
    return NoTail(Allocate(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        // Calls Allocate itself instead of the throwing operator new, which would put one more
        // frame above the caller. The exception must be caught here because the function is
        // noexcept.
        return NoTail(Allocate(n));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return NoTail(Allocate(n));
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return NoTail(AllocateAligned(n, a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return NoTail(AllocateAligned(n, a));
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return NoTail(AllocateAligned(n, a));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    try {
        return NoTail(AllocateAligned(n, a));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    // glibc's free takes blocks from memalign as well, so the aligned and sized forms can ignore
    // their extra arguments.
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    __libc_free(p);
}
