#pragma once
// One delayed despawn: the copy to give back and the seconds to wait.
#include "core/GameObject.h"
#include "core/Ref.h"

struct PoolTimeObject {
    engine::Ref<engine::GameObject> instance;
    float time = 0;
};
