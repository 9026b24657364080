/*
 * Plays tweens from a pool. Create takes a spare Tween, or makes one when none is left, and enters
 * it in the running list and the per-target index; OnTweens then advances the running ones once
 * per call. Finish marks a tween dead and takes it off the index at once, but it stays in the
 * running list until the sweep at the end of OnTweens hands it back to the spares. A tween found
 * in the running list may therefore already be dead.
 */
#include "tween/TweenManager.h"

#include <algorithm>

#include "core/Time.h"

namespace engine {

TweenManager* TweenManager::instance = nullptr;

TweenManager::TweenManager() {
    // Room for a busy field's tweens up front, and the tweens themselves, so play does not grow
    // the lists nor make tweens. The spares go back to front: the first one made is used first.
    running.reserve(1024);
    spare.reserve(1024);
    storage.reserve(1024);
    for (int i = 0; i < kMadeAhead; ++i) storage.push_back(std::make_unique<Tween>());
    for (auto t = storage.rbegin(); t != storage.rend(); ++t) spare.push_back(t->get());
}
TweenManager::~TweenManager() {
    // A manager that was never installed, such as the fallback in Tweens.cpp, must not clear the
    // pointer to another one.
    if (instance == this) instance = nullptr;
}

void TweenManager::Install(Engine& engine) {
    auto module = std::make_unique<TweenManager>();
    // Read before the move below, which leaves `module` empty.
    instance = module.get();
    engine.AddModule(std::move(module));
}

Tween& TweenManager::Create(Object* target, void* subject, float duration, int channels,
                            Tween::Capture capture, Tween::Apply apply, const float* to,
                            const float* from) {
    Tween* t;
    if (!spare.empty()) {
        t = spare.back();
        spare.pop_back();
    } else {
        storage.push_back(std::make_unique<Tween>());
        t = storage.back().get();
    }
    // A recycled tween still carries the settings of its last run, so they are reset here before
    // the caller chains its own. Old `from` values may stay: the capture overwrites them.
    t->target = target;
    t->targetCell = target ? target->Handle() : nullptr;
    t->subject = subject;
    t->channels = channels;
    t->capture = capture;
    t->apply = apply;
    for (int i = 0; i < channels; ++i) t->to[i] = to[i];
    t->hasFrom = from != nullptr;
    if (from)
        for (int i = 0; i < channels; ++i) t->from[i] = from[i];
    t->id = nextId++;
    t->duration = duration < 0 ? 0 : duration;
    t->delay = 0;
    t->elapsed = 0;
    t->loops = 1;
    t->completedLoops = 0;
    t->ease = Ease::OutQuad;
    t->loopType = LoopType::Restart;
    t->relative = t->useRealtime = t->begun = false;
    t->alive = true;
    t->onComplete = nullptr;
    running.push_back(t);
    // The index files the tween under its target, so the target must be set by now.
    byTarget.Add(*t);
    return *t;
}

void TweenManager::Finish(Tween& t, bool callHandler) {
    if (!t.alive) return;
    // Dead and off the index before the handler runs, so a handler that kills the same target
    // cannot finish this tween twice.
    t.alive = false;
    byTarget.Remove(t);
    std::function<void()> handler = std::move(t.onComplete);
    t.onComplete = nullptr;
    if (callHandler && handler) handler();
}

int TweenManager::Kill(const Object* target, bool complete) {
    int n = 0;
    // Oldest first, as they were made. Finishing takes a tween off the list before its handler
    // runs, and a tween a handler makes on the target joins the end, so it is killed too.
    while (Tween* t = byTarget.First(target)) {
        if (complete && t->apply && t->targetCell && *t->targetCell) {
            // A tween killed before its first step has no start value yet and its relative end is
            // still an offset, so both are settled here as Advance would.
            if (!t->begun) {
                if (!t->hasFrom && t->capture) t->capture(*t);
                if (t->relative)
                    for (int c = 0; c < t->channels; ++c) t->to[c] += t->from[c];
                t->begun = true;
            }
            t->apply(*t, 1.f);
        }
        Finish(*t, complete);
        ++n;
    }
    return n;
}

void TweenManager::Kill(TweenHandle handle) {
    for (Tween* t : running)
        if (t->alive && t->id == handle.id) Finish(*t, false);
}

bool TweenManager::IsActive(TweenHandle handle) const {
    for (Tween* t : running)
        if (t->id == handle.id) return t->alive;
    return false;
}

int TweenManager::CountOf(const Object* target) const {
    int n = 0;
    for (Tween* t = byTarget.First(target); t; t = TweenTargetIndex::Next(*t)) ++n;
    return n;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (Tween* t : running) n += t->alive ? 1 : 0;
    return n;
}

void TweenManager::Advance(Tween& t, float dt) {
    if (t.targetCell && (!*t.targetCell || !(*t.targetCell)->IsAlive())) {
        Finish(t, false);  // the target is gone: die quietly
        return;
    }
    // Time left over from the delay goes to the animation: with 0.1 s to wait and a step of 0.25
    // s, the tween starts 0.15 s in.
    if (t.delay > 0) {
        t.delay -= dt;
        if (t.delay > 0) return;
        dt = -t.delay;
        t.delay = 0;
    }
    if (!t.begun) {
        t.begun = true;
        if (!t.hasFrom && t.capture) t.capture(t);
        // Done once, under `begun`: an offset of 5 from a start of 10 makes the end 15, and adding
        // it again would give 25.
        if (t.relative)
            for (int c = 0; c < t.channels; ++c) t.to[c] += t.from[c];
    }
    t.elapsed += dt;
    // One step may span several cycles. With a duration of 1, endless loops and 2.5 s elapsed, two
    // passes each apply the cycle's end, then the remaining 0.5 s is applied half-way into the
    // third.
    for (;;) {
        bool cycleDone = t.duration <= 0 || t.elapsed >= t.duration;
        float p = t.duration <= 0 ? 1.f : std::min(t.elapsed / t.duration, 1.f);
        bool backwards = t.loopType == LoopType::Yoyo && (t.completedLoops % 2 == 1);
        float eased = Evaluate(t.ease, backwards ? 1.f - p : p);
        t.apply(t, eased);
        if (!cycleDone) return;
        t.completedLoops += 1;
        if (t.loops >= 0 && t.completedLoops >= t.loops) {
            Finish(t, true);
            return;
        }
        t.elapsed -= t.duration;
        if (t.duration <= 0) return;  // an endless zero-length loop would spin
        if (t.elapsed < t.duration) {
            p = t.elapsed / t.duration;
            backwards = t.loopType == LoopType::Yoyo && (t.completedLoops % 2 == 1);
            t.apply(t, Evaluate(t.ease, backwards ? 1.f - p : p));
            return;
        }
    }
}

void TweenManager::OnTweens() {
    float scaled = Time::deltaTime(), real = Time::unscaledDeltaTime();
    size_t n = running.size();  // tweens made by completion handlers start next frame
    // Indexed, because a completion handler may create tweens and so move the list's storage.
    for (size_t i = 0; i < n; ++i) {
        Tween* t = running[i];
        if (t->alive) Advance(*t, t->useRealtime ? real : scaled);
    }
    // Packs the living to the front in their order, including those added during the loop above.
    size_t w = 0;
    for (size_t r = 0; r < running.size(); ++r) {
        if (running[r]->alive) {
            running[w++] = running[r];
        } else {
            running[r]->targetCell.reset();
            spare.push_back(running[r]);
        }
    }
    running.resize(w);
}

}  // namespace engine
