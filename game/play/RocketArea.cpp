/*
 * Pulses the backdrop endlessly and blinks the arrows from last to first once the overlay is
 * enabled.
 */
#include "play/RocketArea.h"

#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

void RocketArea::OnEnable() {
    if (backImage) {
        Tweens::Kill(backImage);
        backImage->color.a = 0.5f;
        UiTweens::Fade(backImage, 1.f, 1.f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    }
    StartCoroutine(ArrowCo());
}

Routine RocketArea::ArrowCo() {
    for (;;) {
        for (size_t i = arrow.size(); i-- > 0;) {
            if (ui::Image* a = arrow[i])
                UiTweens::Fade(a, 0.75f, 0.35f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
            // A blink lasts 0.7 s, two loops of 0.35, so neighbouring blinks overlap.
            co_await Wait(0.2);
        }
        co_await Wait(0.3);
    }
}
