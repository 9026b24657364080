#include "Fault.h"

#include <sstream>

namespace faultproxy {

namespace {
struct Named {
    FaultKind kind;
    const char* name;
};
constexpr Named kNames[] = {
    {FaultKind::None, "none"},           {FaultKind::CutUp, "cut-up"},
    {FaultKind::CutDown, "cut-down"},    {FaultKind::CutReply, "cut-reply"},
    {FaultKind::BlackHole, "blackhole"}, {FaultKind::Delay, "delay"},
    {FaultKind::Drop, "drop"},           {FaultKind::Reset, "reset"},
};
}  // namespace

const char* Name(FaultKind kind) {
    for (const Named& n : kNames)
        if (n.kind == kind) return n.name;
    return "?";
}

std::optional<FaultKind> KindNamed(const std::string& name) {
    for (const Named& n : kNames)
        if (name == n.name) return n.kind;
    return std::nullopt;
}

std::optional<std::vector<FaultKind>> KindsNamed(const std::string& list) {
    std::vector<FaultKind> kinds;
    std::stringstream in(list);
    std::string name;
    while (std::getline(in, name, ',')) {
        if (name.empty()) continue;
        std::optional<FaultKind> k = KindNamed(name);
        if (!k) return std::nullopt;
        kinds.push_back(*k);
    }
    return kinds;
}

FaultPlan::FaultPlan(uint64_t seed, double rate, std::vector<FaultKind> kinds)
    : rng(seed), rate(rate), kinds(std::move(kinds)) {}

Fault FaultPlan::Next() {
    // Every draw is made whether or not a fault results, so a rate change mid-run shifts no
    // later connection's bytes or delay.
    double roll = std::uniform_real_distribution<double>(0, 1)(rng);
    size_t which = std::uniform_int_distribution<size_t>(0, kinds.empty() ? 0 : kinds.size() - 1)(rng);
    // A TLS handshake from our server is some 1.5 KB each way, a request or a reply a few hundred
    // bytes: up to 4 KB lands a cut in either.
    int64_t bytes = std::uniform_int_distribution<int64_t>(0, 4000)(rng);
    int delayMs = std::uniform_int_distribution<int>(50, 1500)(rng);
    Fault f;
    if (kinds.empty() || roll >= rate) return f;
    f.kind = kinds[which];
    f.bytes = bytes;
    f.delayMs = delayMs;
    return f;
}

}  // namespace faultproxy
