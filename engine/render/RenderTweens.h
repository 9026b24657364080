#pragma once
// Fades of the world renderers, on top of the tween manager.
#include "tween/Tween.h"

namespace engine {

class SpriteRenderer;
class TextMesh;

class RenderTweens {
public:
    static Tween& Fade(SpriteRenderer* renderer, float alpha, float duration);
    static Tween& Fade(TextMesh* text, float alpha, float duration);
};

}  // namespace engine
