/*
 * Runs a popup's life: Open raises the shared popup flag and starts two tweens, and Close lowers
 * the flag and destroys the object.
 */
#include "frame/PopupBase.h"

#include "core/GameObject.h"
#include "core/Template.h"
#include "frame/PlayManager.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

void PopupBase::Open() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
    if (CanvasGroup* group = canvasGroup.Get()) {
        // Stops a tween still running on this target, so that two never drive it at once.
        Tweens::Kill(group);
        UiTweens::Fade(group, 1, 0.15f).SetEase(Ease::OutCubic);
    }
    if (GameObject* box = popup.Get()) {
        Tweens::Kill(box);
        Tweens::Scale(box, 1, 0.15f).SetEase(Ease::OutCubic);
    }
}

void PopupBase::Close() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
    Destroy(gameObject);
}
