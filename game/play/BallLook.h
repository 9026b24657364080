#pragma once
// What a ball skin wears in play besides its picture: a soft glow around it, a streak behind it,
// or both, in the colours GameArt gives the skin.
#include "core/GameObject.h"
#include "core/Scene.h"

namespace BallLook {
void Dress(engine::Scene& scene, engine::GameObject* ball, int skin);
}
