/*
 * Scales one object on press and release. Awake picks it, and both handlers do nothing if it is
 * gone.
 */
#include "frame/ButtonBase.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "tween/Tweens.h"

using namespace engine;

void ButtonBase::Awake() {
    GameObject* picked = gameObject;
    if (isOtherTarget) {
        if (GameObject* child = gameObject->transform.GetChild(0))
            picked = child;
        else
            Log::Warning("ButtonBase on " + gameObject->name +
                         " has no child to scale; it scales itself");
    }
    target = picked;
}

void ButtonBase::OnPress() {
    GameObject* t = target.Get();
    if (!t) return;
    // Stop the earlier scale tween first, or a quick tap would leave two tweens pulling the same
    // scale.
    Tweens::Kill(t);
    Tweens::Scale(t, 0.95f, 0.1f).SetEase(Ease::OutCubic).SetUpdate(true);
}

void ButtonBase::OnRelease() {
    GameObject* t = target.Get();
    if (!t) return;
    Tweens::Kill(t);
    Tweens::Scale(t, 1, 0.4f).SetEase(Ease::OutElastic).SetUpdate(true);
}

void ButtonBase::Fields(FieldVisitor& v) {
    // The base button's fields are visited before this class adds its own.
    Button::Fields(v);
    v.Field("isOtherTarget", isOtherTarget);
}
