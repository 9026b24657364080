#pragma once
// Runs every tween once per frame, after the routines. Scaled tweens freeze while the time scale
// is 0; real-time ones go on. A tween whose target is destroyed dies with it, silently.
#include <memory>
#include <vector>

#include "core/Engine.h"
#include "tween/Tween.h"
#include "tween/TweenTargetIndex.h"

namespace engine {

class TweenManager : public EngineModule {
public:
    TweenManager();
    ~TweenManager() override;
    static TweenManager* Instance() { return instance; }
    static void Install(Engine& engine);

    // A new tween on `target`, taking `duration` seconds. `from` is captured when it begins
    // (after its delay) unless `SetFrom` style values were given through `hasFrom`.
    Tween& Create(Object* target, void* subject, float duration, int channels,
                  Tween::Capture capture, Tween::Apply apply, const float* to,
                  const float* from = nullptr);
    // Stops every tween of the target; with `complete` each jumps to its end and calls its handler.
    int Kill(const Object* target, bool complete = false);
    void Kill(TweenHandle handle);
    bool IsActive(TweenHandle handle) const;
    int CountOf(const Object* target) const;
    size_t ActiveCount() const;

    void OnTweens() override;

private:
    void Advance(Tween& t, float dt);
    void Finish(Tween& t, bool callHandler);
    static TweenManager* instance;
    static constexpr int kMadeAhead = 256;
    std::vector<Tween*> running;
    std::vector<std::unique_ptr<Tween>> storage;
    std::vector<Tween*> spare;
    TweenTargetIndex byTarget;  // every running tween, by target
    unsigned long nextId = 1;
};

}  // namespace engine
