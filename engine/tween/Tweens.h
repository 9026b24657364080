#pragma once
// The tweens of the core objects: transform moves, scales and turns, and plain number fields.
// Other layers add their own (fades, fills) on top of TweenManager::Create.
#include "core/GameObject.h"
#include "core/Math.h"
#include "tween/Tween.h"

namespace engine {

class Tweens {
public:
    static Tween& Move(GameObject* go, Vector3 world, float duration);
    static Tween& MoveX(GameObject* go, float worldX, float duration);
    static Tween& MoveY(GameObject* go, float worldY, float duration);
    static Tween& LocalMove(GameObject* go, Vector3 local, float duration);
    static Tween& LocalMoveY(GameObject* go, float localY, float duration);
    static Tween& Scale(GameObject* go, float uniform, float duration);
    static Tween& Scale(GameObject* go, Vector3 scale, float duration);
    // Turns the local z rotation by exactly `degrees` (a whole 360 turn too, not the short way).
    static Tween& RotateBy(GameObject* go, float degrees, float duration);
    static Tween& Float(Object* owner, float* field, float to, float duration);
    // Animates an integer field (rounded from the eased value).
    static Tween& Int(Object* owner, int* field, int from, int to, float duration);
    static int Kill(const Object* target, bool complete = false);
};

}  // namespace engine
