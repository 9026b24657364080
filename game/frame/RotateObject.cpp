#include "frame/RotateObject.h"

#include "core/GameObject.h"
#include "tween/Tweens.h"

using namespace engine;

void RotateObject::OnEnable() {
    Tweens::Kill(gameObject);
    gameObject->transform.localRotation = 0;
    // Relative by exactly one turn, so the tween goes all the way round rather than nowhere.
    Tweens::RotateBy(gameObject, isRight ? -360.f : 360.f, time).SetEase(Ease::Linear).SetLoops(-1);
}

void RotateObject::Fields(FieldVisitor& v) {
    v.Field("time", time);
    v.Field("isRight", isRight);
}
