/*
 * Maps each target to a linked list of its running tweens through a hash table with linear
 * probing. Find serves both lookup and insertion; Add and Remove relink the tweens, and Remove
 * frees the slot once its list is empty. A slot is taken when it has a first tween, so a null
 * target works as a key too.
 */
#include "tween/TweenTargetIndex.h"

#include <cstdint>

#include "tween/Tween.h"

namespace engine {

namespace {
size_t Hash(const Object* target) {
    auto bits = reinterpret_cast<std::uintptr_t>(target);
    // The product is formed before the last shift, so the slot comes from its bits 20 and up.
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20);
}
}  // namespace

TweenTargetIndex::TweenTargetIndex(size_t targets) {
    size_t n = 16;
    while (n < targets * 2) n *= 2;
    slots.resize(n);
}

// The mask needs a power-of-two size, and the probe ends only because some slot is empty.
size_t TweenTargetIndex::Find(const Object* target) const {
    size_t mask = slots.size() - 1;
    size_t i = Hash(target) & mask;
    while (slots[i].first && slots[i].target != target) i = (i + 1) & mask;
    return i;
}

void TweenTargetIndex::Grow() {
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    for (const Slot& s : old)
        if (s.first) slots[Find(s.target)] = s;
}

void TweenTargetIndex::Add(Tween& tween) {
    // Grown before the lookup, since growing moves the slots.
    if ((used + 1) * 2 > slots.size()) Grow();
    Slot& s = slots[Find(tween.target)];
    tween.previousOfTarget = s.last;
    tween.nextOfTarget = nullptr;
    if (s.first) {
        s.last->nextOfTarget = &tween;
    } else {
        s.target = tween.target;
        s.first = &tween;
        ++used;
    }
    s.last = &tween;
}

void TweenTargetIndex::Remove(Tween& tween) {
    size_t i = Find(tween.target);
    Slot& s = slots[i];
    if (!s.first) return;
    if (tween.previousOfTarget)
        tween.previousOfTarget->nextOfTarget = tween.nextOfTarget;
    else if (s.first == &tween)
        s.first = tween.nextOfTarget;
    else
        return;  // not in the list
    if (tween.nextOfTarget)
        tween.nextOfTarget->previousOfTarget = tween.previousOfTarget;
    else
        s.last = tween.previousOfTarget;
    tween.previousOfTarget = tween.nextOfTarget = nullptr;
    if (!s.first) Erase(i);
}

// Linear probing keeps working without markers if the slots after a freed one move back into
// any gap their probe would have passed.
void TweenTargetIndex::Erase(size_t slot) {
    size_t mask = slots.size() - 1;
    slots[slot] = Slot{};
    --used;
    size_t gap = slot;
    for (size_t i = (slot + 1) & mask; slots[i].first; i = (i + 1) & mask) {
        // With the gap at 5 and an entry at 6, a home of 5 moves it back, while a home of 6 leaves
        // it.
        size_t home = Hash(slots[i].target) & mask;
        // Moves back when its home is not in (gap, i], walking round the table.
        bool between = gap <= i ? (gap < home && home <= i) : (gap < home || home <= i);
        if (between) continue;
        slots[gap] = slots[i];
        slots[i] = Slot{};
        gap = i;
    }
}

Tween* TweenTargetIndex::First(const Object* target) const {
    return slots[Find(target)].first;
}

Tween* TweenTargetIndex::Next(const Tween& tween) {
    return tween.nextOfTarget;
}

}  // namespace engine
