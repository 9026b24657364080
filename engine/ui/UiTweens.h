#pragma once
// The UI's tweens, on top of the tween manager: fades, colours, fills and rect moves. Each names
// its component as the target, so TweenManager::Kill(component) stops them and destroying the
// component ends them quietly. A null component is logged and gets a tween that does nothing.
#include "core/Math.h"
#include "tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;
namespace ui {
class Image;
}

class UiTweens {
public:
    static Tween& Fade(Graphic* graphic, float alpha, float duration);
    static Tween& Fade(CanvasGroup* group, float alpha, float duration);
    static Tween& ColorTo(Graphic* graphic, Color color, float duration);
    static Tween& Fill(ui::Image* image, float amount, float duration);
    static Tween& AnchorPos(RectTransform* rect, Vector2 position, float duration);
    static Tween& AnchorPosX(RectTransform* rect, float x, float duration);
    static Tween& AnchorPosY(RectTransform* rect, float y, float duration);
    static Tween& SizeDelta(RectTransform* rect, Vector2 size, float duration);
};

}  // namespace engine
