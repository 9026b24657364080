#pragma once
// The running tweens of each target, in the order they were made, so that killing or counting a
// target's tweens walks only its own. A table of targets (open addressing, no allocation once it
// has room) holds each target's first and last tween; the tweens link to each other.
#include <cstddef>
#include <vector>

namespace engine {

class Object;
class Tween;

class TweenTargetIndex {
public:
    explicit TweenTargetIndex(size_t targets = 1024);

    // A tween enters at the end of its target's list and leaves it once, when it ends.
    void Add(Tween& tween);
    void Remove(Tween& tween);
    // The target's oldest running tween, or null.
    Tween* First(const Object* target) const;
    static Tween* Next(const Tween& tween);

private:
    struct Slot {
        const Object* target = nullptr;
        Tween* first = nullptr;
        Tween* last = nullptr;
    };
    size_t Find(const Object* target) const;  // its slot, or the empty slot where it would go
    void Grow();
    void Erase(size_t slot);

    std::vector<Slot> slots;  // a power of two long, never more than half full
    size_t used = 0;
};

}  // namespace engine
