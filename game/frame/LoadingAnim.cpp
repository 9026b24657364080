/*
 * Shows or hides the loading group by fading it, with the object switched on before the fade in
 * and off only after the fade out. The spinner is optional, but without a group nothing happens
 * beyond a warning.
 */
#include "frame/LoadingAnim.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

void LoadingAnim::SetLoading(bool value) {
    CanvasGroup* group = canvasGroupLoading.Get();
    if (!group) {
        Log::Warning("LoadingAnim: no group to show");
        return;
    }
    if (value) {
        group->gameObject->SetActive(true);
        if (GameObject* spinner = loading.Get()) {
            // A second call must not stack a second turn on the first.
            Tweens::Kill(spinner);
            Tweens::RotateBy(spinner, -360, 1).SetEase(Ease::Linear).SetLoops(-1).SetUpdate(true);
        }
        // A fade-out still running would otherwise finish and switch off the group just shown.
        Tweens::Kill(group);
        UiTweens::Fade(group, 1, 0.25f).SetEase(Ease::OutSine).SetUpdate(true);
        return;
    }
    Tweens::Kill(group);
    Ref<CanvasGroup> g = group;
    Ref<GameObject> spinner = loading.Get();
    UiTweens::Fade(group, 0, 0.15f).SetEase(Ease::OutSine).SetUpdate(true).OnComplete([g, spinner] {
        if (GameObject* s = spinner.Get()) Tweens::Kill(s);
        if (CanvasGroup* c = g.Get()) c->gameObject->SetActive(false);
    });
}
