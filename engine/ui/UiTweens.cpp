/*
 * Builds tweens that write straight into a component's own fields. Each public method picks the
 * field's address, the end values and a field kind, then hands them to Make, which registers the
 * tween with the TweenManager. The kind supplies two callbacks: Capture reads the start values
 * from the field, and Apply writes the blend back.
 */
#include "ui/UiTweens.h"

#include <initializer_list>
#include <string>

#include "core/Log.h"
#include "tween/TweenManager.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"

namespace engine {

namespace {

// Component `c` of the blend: from 10 to 30, an `e` of 0.25 gives 15. `e` is not clamped here, so
// 1.5 gives 40.
float Mix(const Tween& t, int c, float e) {
    return t.from[c] + (t.to[c] - t.from[c]) * e;
}

// The subject is a float, a Vector2 or a Color field of the target, by kind.
struct FloatField {
    static void Capture(Tween& t) { t.from[0] = *static_cast<float*>(t.subject); }
    static void Apply(Tween& t, float e) { *static_cast<float*>(t.subject) = Mix(t, 0, e); }
};
struct VectorField {
    static void Capture(Tween& t) {
        auto* v = static_cast<Vector2*>(t.subject);
        t.from[0] = v->x, t.from[1] = v->y;
    }
    static void Apply(Tween& t, float e) {
        *static_cast<Vector2*>(t.subject) = {Mix(t, 0, e), Mix(t, 1, e)};
    }
};
struct ColorField {
    static void Capture(Tween& t) {
        auto* c = static_cast<Color*>(t.subject);
        t.from[0] = c->r, t.from[1] = c->g, t.from[2] = c->b, t.from[3] = c->a;
    }
    static void Apply(Tween& t, float e) {
        *static_cast<Color*>(t.subject) = {Mix(t, 0, e), Mix(t, 1, e), Mix(t, 2, e), Mix(t, 3, e)};
    }
};

// `Kind` must match the real type behind `field` and the number of values in `to`, because the
// void pointer hides any mismatch from the compiler.
template <class Kind>
Tween& Make(Object* target, void* field, std::initializer_list<float> to, float duration,
            const char* what) {
    TweenManager* manager = TweenManager::Instance();
    if (!target || !manager) {
        Log::Error(std::string("UiTweens::") + what +
                   (target ? " used without a TweenManager" : " on a missing component"));
        // Callers get a reference they can use even on failure. All failures share this one
        // object, so it is reset each time to drop whatever an earlier caller set on it.
        static Tween inert;
        inert = Tween{};
        return inert;
    }
    return manager->Create(target, field, duration, static_cast<int>(to.size()), &Kind::Capture,
                           &Kind::Apply, to.begin());
}

}  // namespace

Tween& UiTweens::Fade(Graphic* g, float alpha, float duration) {
    // The field's address is formed only for a real component; on null, Make returns before using
    // it.
    return Make<FloatField>(g, g ? &g->color.a : nullptr, {alpha}, duration, "Fade");
}

Tween& UiTweens::Fade(CanvasGroup* group, float alpha, float duration) {
    return Make<FloatField>(group, group ? &group->alpha : nullptr, {alpha}, duration, "Fade");
}

Tween& UiTweens::ColorTo(Graphic* g, Color color, float duration) {
    return Make<ColorField>(g, g ? &g->color : nullptr, {color.r, color.g, color.b, color.a},
                            duration, "ColorTo");
}

Tween& UiTweens::Fill(ui::Image* image, float amount, float duration) {
    return Make<FloatField>(image, image ? &image->fillAmount : nullptr, {amount}, duration,
                            "Fill");
}

Tween& UiTweens::AnchorPos(RectTransform* rect, Vector2 position, float duration) {
    return Make<VectorField>(rect, rect ? &rect->anchoredPosition : nullptr,
                             {position.x, position.y}, duration, "AnchorPos");
}

// The subject is the x float alone, so y keeps whatever value it has or is given meanwhile.
Tween& UiTweens::AnchorPosX(RectTransform* rect, float x, float duration) {
    return Make<FloatField>(rect, rect ? &rect->anchoredPosition.x : nullptr, {x}, duration,
                            "AnchorPosX");
}

Tween& UiTweens::AnchorPosY(RectTransform* rect, float y, float duration) {
    return Make<FloatField>(rect, rect ? &rect->anchoredPosition.y : nullptr, {y}, duration,
                            "AnchorPosY");
}

Tween& UiTweens::SizeDelta(RectTransform* rect, Vector2 size, float duration) {
    return Make<VectorField>(rect, rect ? &rect->sizeDelta : nullptr, {size.x, size.y}, duration,
                             "SizeDelta");
}

}  // namespace engine
