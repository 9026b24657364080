#pragma once
// What the proxy does to one connection. The proxy never looks inside TLS: it counts bytes and
// reads only the five-byte record headers, so every fault is one a real network could cause.
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace faultproxy {

enum class FaultKind {
    None,       // forwarded as it comes
    CutUp,      // the client's bytes stop after `bytes`, then both sides are closed
    CutDown,    // the server's bytes stop after `bytes`, then both sides are closed
    CutReply,   // closed as the server's first record after the client's first request starts
    BlackHole,  // the server's bytes after `bytes` are swallowed; the client is never answered
    Delay,      // every chunk, both ways, waits `delayMs`
    Drop,       // closed before the client's first request record leaves for the server
    Reset,      // reset at once, the server never contacted
};

struct Fault {
    FaultKind kind = FaultKind::None;
    int64_t bytes = 0;
    int delayMs = 0;
};

const char* Name(FaultKind kind);
std::optional<FaultKind> KindNamed(const std::string& name);
// "cut-up,delay" into kinds; nullopt for an unknown name.
std::optional<std::vector<FaultKind>> KindsNamed(const std::string& list);

// The faults of a run, one per accepted connection in accepting order, from a seed: the same
// seed and the same order of connections give the same faults.
class FaultPlan {
public:
    FaultPlan(uint64_t seed, double rate, std::vector<FaultKind> kinds);
    Fault Next();
    void SetRate(double r) { rate = r; }

private:
    std::mt19937_64 rng;
    double rate;
    std::vector<FaultKind> kinds;
};

}  // namespace faultproxy
