/*
 * Fades a sprite's or a text's alpha by giving the tween manager a pointer straight to the
 * colour's alpha field. The start value is read by the tween's own callback, not passed in here.
 */
#include "render/RenderTweens.h"

#include "render/SpriteRenderer.h"
#include "render/TextMesh.h"
#include "tween/TweenManager.h"

namespace engine {

namespace {
float* AlphaOf(Tween& t) {
    return static_cast<float*>(t.subject);
}
Tween& FadeField(Object* target, float* alpha, float to, float duration) {
    // Going from 1 to 0, e = 0.25 writes 0.75.
    return TweenManager::Instance()->Create(
        target, alpha, duration, 1, [](Tween& t) { t.from[0] = *AlphaOf(t); },
        [](Tween& t, float e) { *AlphaOf(t) = t.from[0] + (t.to[0] - t.from[0]) * e; }, &to);
}
}  // namespace

Tween& RenderTweens::Fade(SpriteRenderer* r, float alpha, float duration) {
    return FadeField(r, &r->color.a, alpha, duration);
}

Tween& RenderTweens::Fade(TextMesh* t, float alpha, float duration) {
    return FadeField(t, &t->color.a, alpha, duration);
}

}  // namespace engine
