#pragma once
// A sprite (or, without one, a plain rectangle of `color`) filling its rect: stretched, as a
// 9-slice panel, or revealed up to `fillAmount` (bars, timers). Only Simple images turn with
// the transform's rotation. Lives in engine::ui because engine::Image is the render layer's
// block of pixels.
#include "render/RenderTypes.h"
#include "render/Sprite.h"
#include "ui/Graphic.h"

namespace engine::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };

    void Draw(const DrawArgs& args) override;
    void Fields(FieldVisitor& v) override;

    // Not owned: sprites are made once and shared, and must outlive the images that show them.
    const Sprite* sprite = nullptr;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    // Simple and Filled: fit the sprite's shape inside the rect instead of stretching it.
    bool preserveAspect = false;
};

}  // namespace engine::ui
