/*
 * Supplies the base graphic's empty drawing and the tinted, faded colour for drawing it.
 */
#include "ui/Graphic.h"

namespace engine {

void Graphic::Draw(const DrawArgs&) {}

Color Graphic::DrawColor(float groupAlpha) const {
    return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
            Clamp01(color.a * stateTint.a * groupAlpha)};
}

}  // namespace engine
