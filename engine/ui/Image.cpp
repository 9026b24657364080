#include "ui/Image.h"

#include "render/RenderContext.h"

namespace engine::ui {

namespace {
// Filled images without a sprite reveal this, so a plain bar fills like a textured one.
const Sprite& WhiteSprite() {
    static const Sprite white = [] {
        Sprite s;
        s.name = "UiWhite";
        s.image.w = s.image.h = 4;
        s.image.rgba.assign(16, PackRgba(255, 255, 255, 255));
        return s;
    }();
    return white;
}
}  // namespace

void Image::Draw(const DrawArgs& a) {
    Color c = DrawColor(a.alpha);
    if (c.a <= 0.001f) return;
    Rect r = a.screenRect;
    if (r.width < 0.5f || r.height < 0.5f) return;
    TextureId tex = sprite ? a.context.TextureFor(sprite) : 0;
    if (sprite && !tex) return;  // the painter logged why
    Painter& painter = a.context.painter;
    // A plain image over the whole screen (a popup's dim, a fade) covers the bars around the
    // game's screen too, so the window dims as one.
    Vector2 screen = a.context.screenSize;
    if (!sprite && type != Type::Filled && a.angle == 0 && r.x <= 0.5f && r.y <= 0.5f &&
        r.xMax() >= screen.x - 0.5f && r.yMax() >= screen.y - 0.5f && screen.x > 0) {
        a.context.FillFrame(c);
        return;
    }
    Vector2 center = r.center(), size = r.size();
    if (preserveAspect && sprite && type != Type::Sliced && sprite->image.w > 0 &&
        sprite->image.h > 0) {
        float aspect = static_cast<float>(sprite->image.w) / static_cast<float>(sprite->image.h);
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
    }
    switch (type) {
        case Type::Simple:
            if (tex)
                painter.DrawTexture(tex, center, size, a.angle, c);
            else
                painter.FillRect(center, size, c, a.angle);
            break;
        case Type::Sliced:
            if (tex) {
                // Borders are texture pixels at 100 pixels per unit, one canvas unit each.
                float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100.f;
                painter.DrawTextureSliced(tex, center, size, sprite->border,
                                          a.pixelsPerUnit * 100.f / ppu, c);
            } else {
                painter.FillRect(center, size, c, a.angle);
            }
            break;
        case Type::Filled: {
            float amount = Clamp01(fillAmount);
            if (!(amount > 0)) return;  // NaN too
            if (!tex) tex = a.context.TextureFor(&WhiteSprite());
            painter.DrawTextureFilled(tex, center, size, amount, fillMethod, c);
            break;
        }
    }
}

void Image::Fields(FieldVisitor& v) {
    v.Field("fillAmount", fillAmount);
    v.Field("alpha", color.a);
}

}  // namespace engine::ui
