/*
 * Reads the HUD's timereturn late in each frame and turns it into fill and opacity.
 */
#include "play/ReturnBallLock.h"

#include "play/CtrUI.h"

using namespace engine;

// 4 s of 10 give 0.4; a lockout of 0 or less counts as over.
float ReturnBallLock::Progress(float timereturn, float lockout) {
    return lockout > 0 ? Clamp01(timereturn / lockout) : 1.f;
}

void ReturnBallLock::LateUpdate() {
    CtrUI* ui = CtrUI::instance();
    if (!ui) return;
    float t = Progress(ui->timereturn, lockout);
    bool open = t >= 1.f;
    if (ring) {
        ring->fillAmount = t;
        ring->color.a = open ? 0.f : 0.9f;
    }
    if (face) face->color.a = open ? 1.f : 0.35f;
    if (icon) icon->color.a = open ? 1.f : 0.5f;
}
