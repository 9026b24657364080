#pragma once
// One running animation of up to four floats on a target object. Made by the functions of
// `Tweens`; configure it right away with the chained setters. Do not keep the reference: tweens are
// recycled once they end. Keep a TweenHandle to ask about or kill one later.
#include <functional>
#include <memory>

#include "core/Object.h"
#include "tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

struct TweenHandle {
    unsigned long id = 0;
};

class Tween {
public:
    using Capture = void (*)(Tween&);             // reads the start value from the subject
    using Apply = void (*)(Tween&, float eased);  // writes from + (to - from) * eased

    Tween& SetEase(Ease e) {
        ease = e;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay = seconds;
        return *this;
    }
    // loops < 0 repeats forever; loops counts whole cycles (2 with Yoyo goes there and back once).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart) {
        loops = count;
        loopType = type;
        return *this;
    }
    // The end value is an offset from the start value.
    Tween& SetRelative(bool value = true) {
        relative = value;
        return *this;
    }
    // Real time: goes on while the game is paused.
    Tween& SetUpdate(bool realtime) {
        useRealtime = realtime;
        return *this;
    }
    Tween& OnComplete(std::function<void()> handler) {
        onComplete = std::move(handler);
        return *this;
    }
    TweenHandle Handle() const { return {id}; }

    // Target and values, public for the Capture and Apply functions of each kind of tween.
    Object* target = nullptr;
    void* subject = nullptr;
    float from[4]{}, to[4]{};
    int channels = 1;
    Capture capture = nullptr;
    Apply apply = nullptr;

private:
    friend class TweenManager;
    friend class TweenTargetIndex;
    std::shared_ptr<Object*> targetCell;
    unsigned long id = 0;
    float duration = 0, delay = 0, elapsed = 0;
    int loops = 1, completedLoops = 0;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    bool relative = false, useRealtime = false, begun = false, alive = false, hasFrom = false;
    std::function<void()> onComplete;
    Tween* previousOfTarget = nullptr;  // the target's running tweens, oldest first
    Tween* nextOfTarget = nullptr;
};

}  // namespace engine
