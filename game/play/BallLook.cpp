/*
 * Hangs up to two children on a ball, a glow sprite and a trail, each made only when the skin's
 * colour for it has an alpha above zero.
 */
#include "play/BallLook.h"

#include "frame/GameArt.h"
#include "play/BallTrail.h"
#include "play/PlayField.h"
#include "render/SpriteRenderer.h"

using namespace engine;

namespace BallLook {

void Dress(Scene& s, GameObject* ball, int skin) {
    Color glow = GameArt::BallGlow(skin);
    if (glow.a > 0) {
        GameObject* go = s.CreateGameObject("Glow", ball);
        SpriteRenderer* r = go->AddComponent<SpriteRenderer>();
        r->sprite = GameArt::Glow();
        r->color = glow;
        // Five radii across makes the glow two and a half times as wide as the ball.
        float d = PlayField::kBallRadius * 5.f;
        r->size = {d, d};
        r->sortingOrder = 4;
    }
    Color streak = GameArt::BallStreak(skin);
    if (streak.a > 0) {
        BallTrail* t = s.CreateGameObject("Trail", ball)->AddComponent<BallTrail>();
        t->color = streak;
        t->radius = PlayField::kBallRadius;
        t->sortingOrder = 4;
    }
}

}  // namespace BallLook
