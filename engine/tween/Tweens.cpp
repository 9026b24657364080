/*
 * Builds the stock tweens as pairs of functions: one reads the start value from the subject, the
 * other writes the blended value back. The lambdas capture nothing, so they convert to plain
 * function pointers and find all they need in the Tween passed to them. Make hands them to the
 * installed manager, which calls them later, frame by frame.
 */
#include "tween/Tweens.h"

#include <cmath>

#include "core/Log.h"
#include "tween/TweenManager.h"

namespace engine {

namespace {
// Valid only for tweens whose subject was passed in as a GameObject pointer, as the transform
// tweens below do.
Transform& T(Tween& t) {
    return static_cast<GameObject*>(t.subject)->transform;
}
float Mix(const Tween& t, int c, float e) {
    return t.from[c] + (t.to[c] - t.from[c]) * e;
}

TweenManager& Manager() {
    // Nothing here steps the fallback, so its tweens can be chained and killed but do not play.
    static TweenManager fallback;  // keeps calls harmless when no engine module is installed
    TweenManager* m = TweenManager::Instance();
    if (!m) {
        Log::Error("Tweens used without a TweenManager");
        return fallback;
    }
    return *m;
}

// `to` must hold at least `channels` values, since Create reads that many. It copies them, so the
// list may end with the call.
Tween& Make(Object* target, void* subject, float duration, int channels, Tween::Capture cap,
            Tween::Apply apply, std::initializer_list<float> to) {
    return Manager().Create(target, subject, duration, channels, cap, apply, to.begin());
}
}  // namespace

Tween& Tweens::Move(GameObject* go, Vector3 world, float duration) {
    return Make(
        go, go, duration, 3,
        [](Tween& t) {
            Vector3 p = T(t).position();
            t.from[0] = p.x, t.from[1] = p.y, t.from[2] = p.z;
        },
        [](Tween& t, float e) {
            T(t).SetPosition({Mix(t, 0, e), Mix(t, 1, e), Mix(t, 2, e)});
        },
        {world.x, world.y, world.z});
}

Tween& Tweens::MoveX(GameObject* go, float worldX, float duration) {
    return Make(
        go, go, duration, 1, [](Tween& t) { t.from[0] = T(t).position().x; },
        [](Tween& t, float e) {
            // The position is read afresh on each step and only x replaced, so another tween may
            // move y or z meanwhile.
            Vector3 p = T(t).position();
            p.x = Mix(t, 0, e);
            T(t).SetPosition(p);
        },
        {worldX});
}

Tween& Tweens::MoveY(GameObject* go, float worldY, float duration) {
    return Make(
        go, go, duration, 1, [](Tween& t) { t.from[0] = T(t).position().y; },
        [](Tween& t, float e) {
            Vector3 p = T(t).position();
            p.y = Mix(t, 0, e);
            T(t).SetPosition(p);
        },
        {worldY});
}

Tween& Tweens::LocalMove(GameObject* go, Vector3 local, float duration) {
    return Make(
        go, go, duration, 3,
        [](Tween& t) {
            Vector3 p = T(t).localPosition;
            t.from[0] = p.x, t.from[1] = p.y, t.from[2] = p.z;
        },
        [](Tween& t, float e) {
            T(t).localPosition = {Mix(t, 0, e), Mix(t, 1, e), Mix(t, 2, e)};
        },
        {local.x, local.y, local.z});
}

Tween& Tweens::LocalMoveY(GameObject* go, float localY, float duration) {
    return Make(
        go, go, duration, 1, [](Tween& t) { t.from[0] = T(t).localPosition.y; },
        [](Tween& t, float e) { T(t).localPosition.y = Mix(t, 0, e); }, {localY});
}

Tween& Tweens::Scale(GameObject* go, float uniform, float duration) {
    return Scale(go, Vector3{uniform, uniform, uniform}, duration);
}

Tween& Tweens::Scale(GameObject* go, Vector3 s, float duration) {
    return Make(
        go, go, duration, 3,
        [](Tween& t) {
            Vector3 p = T(t).localScale;
            t.from[0] = p.x, t.from[1] = p.y, t.from[2] = p.z;
        },
        [](Tween& t, float e) {
            T(t).localScale = {Mix(t, 0, e), Mix(t, 1, e), Mix(t, 2, e)};
        },
        {s.x, s.y, s.z});
}

Tween& Tweens::RotateBy(GameObject* go, float degrees, float duration) {
    // From 350, a turn of 360 ends at 710: half-way the value is 530, stored as 170, and the end
    // is stored as 350 again.
    Tween& tw = Make(
        go, go, duration, 1, [](Tween& t) { t.from[0] = T(t).localRotation; },
        [](Tween& t, float e) { T(t).localRotation = std::fmod(Mix(t, 0, e), 360.f); }, {degrees});
    tw.SetRelative(true);
    return tw;
}

// The manager checks `owner` before each step and then writes through `field`, so the field must
// live at least as long as its owner.
Tween& Tweens::Float(Object* owner, float* field, float to, float duration) {
    return Make(
        owner, field, duration, 1, [](Tween& t) { t.from[0] = *static_cast<float*>(t.subject); },
        [](Tween& t, float e) { *static_cast<float*>(t.subject) = Mix(t, 0, e); }, {to});
}

// The start is given, so there is no capture, and the field keeps its old value until the first
// step. Halves round away from zero: from 0 to 10, an eased 0.25 gives 2.5 and writes 3.
Tween& Tweens::Int(Object* owner, int* field, int from, int to, float duration) {
    float f = static_cast<float>(from), v = static_cast<float>(to);
    return Manager().Create(
        owner, field, duration, 1, nullptr,
        [](Tween& t, float e) {
            *static_cast<int*>(t.subject) = static_cast<int>(std::lround(Mix(t, 0, e)));
        },
        &v, &f);
}

int Tweens::Kill(const Object* target, bool complete) {
    // Asks for the instance directly, so killing without a manager, as during shutdown, logs no
    // error and returns 0.
    TweenManager* m = TweenManager::Instance();
    return m ? m->Kill(target, complete) : 0;
}

}  // namespace engine
