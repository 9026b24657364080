#pragma once
// The home screen's slow motion: the pieces behind the logo bob, each on its own beat, and the
// light behind Play breathes. A piece moves in whole pixels of the screen and the light in steps
// of alpha too small to see, so most frames draw what the one before drew and the window redraws
// only the piece that moved.
#include <vector>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/Canvas.h"
#include "ui/Graphic.h"
#include "ui/RectTransform.h"

class HomeDrift : public engine::Component {
public:
    // Eased from `from` to `to` in `seconds`, then back, for ever.
    struct Swing {
        float from = 0, to = 0, seconds = 1;
        float At(float time) const;
    };
    struct Bob {
        engine::Ref<engine::RectTransform> rect;
        Swing y;  // the anchored y, in canvas units
    };
    // Alpha steps: 1/64 of full, a few levels of a screen's 256.
    static constexpr float kAlphaSteps = 64;

    void Update() override;

    engine::Ref<engine::Canvas> canvas;  // its scale says how many units make a screen pixel
    std::vector<Bob> bobs;
    engine::Ref<engine::Graphic> glow;
    Swing glowAlpha;

private:
    float time = 0;
};
