/*
 * Holds a single rig and hands it out again while the options match, replacing it otherwise, which
 * ends the life of pointers returned earlier. The recorded starts outlive the rig.
 */
#include "RigCache.h"

#include <memory>

namespace {
std::unique_ptr<PlayFieldRig> rig;
std::map<int, FieldStart> starts;

bool Same(const PlayFieldRig::Options& a, const PlayFieldRig::Options& b) {
    return a.balls == b.balls && a.health == b.health && a.aimDegrees == b.aimDegrees &&
           a.seed == b.seed && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.draw == b.draw;
}
}  // namespace

PlayFieldRig* RigFor(const PlayFieldRig::Options& o) {
    if (rig && Same(rig->Settings(), o) && rig->Ready()) return rig.get();
    // The old rig must be gone before the new one is constructed; assigning alone would have both
    // alive at once.
    rig.reset();
    rig = std::make_unique<PlayFieldRig>(o);
    if (rig->Ready()) starts[o.balls] = {rig->BrickCentres(), rig->Balls()};
    return rig.get();
}

PlayFieldRig* RigFor(int balls) {
    PlayFieldRig::Options o;
    o.balls = balls;
    return RigFor(o);
}

void ReleaseRig() {
    rig.reset();
}

const FieldStart* StartFor(int balls) {
    auto found = starts.find(balls);
    return found == starts.end() ? nullptr : &found->second;
}

BenchResults& Results() {
    static BenchResults r;
    return r;
}
