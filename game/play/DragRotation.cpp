/*
 * Turns pointer events into an aim and a shot. A press raises isInteractable and aims, drags keep
 * aiming while it is up, and the release lowers it and fires; the game's lock blocks all three
 * steps.
 */
#include "play/DragRotation.h"

#include <cmath>

#include "play/CtrGame.h"
#include "play/Player.h"
#include "render/Camera.h"

using namespace engine;

namespace {
// A missing game counts as locked, so input is refused then too.
bool Locked() {
    CtrGame* game = CtrGame::instance();
    return !game || game->IsLock();
}
}  // namespace

float DragRotation::AimAngle(Vector2 pivot, Vector2 world) {
    Vector2 d = (world - pivot).Normalized();
    // atan2 measures from the right-hand horizontal, so taking off 90 makes straight up 0: a
    // direction of (1, 1) gives 45 - 90 = -45, and (-1, 1) gives 135 - 90 = 45.
    float a = std::atan2(d.y, d.x) * 57.29578f - 90.f;
    return Clamp(a, -83.f, 83.f);
}

void DragRotation::AimAt(Vector2 screen) {
    Camera* cam = Camera::main();
    if (!cam || !playerCenter) return;
    Vector2 world = cam->ScreenToWorldPoint(screen);
    playerCenter->transform.SetRotation(AimAngle(playerCenter->transform.position().xy(), world));
}

void DragRotation::OnPointerDown(const PointerEventData& data) {
    if (!playerCenter || Locked()) return;
    isInteractable = true;
    AimAt(data.position);
}

void DragRotation::OnDrag(const PointerEventData& data) {
    if (Locked() || !playerCenter || !isInteractable) return;
    AimAt(data.position);
}

void DragRotation::OnPointerUp(const PointerEventData&) {
    if (Locked() || !playerCenter || !isInteractable) return;
    isInteractable = false;
    if (Player* p = Player::instance()) p->ShotBall();
}
