#include "play/TiltCamera.h"

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"

using namespace engine;

void TiltCamera::Shaking(float power) {
    shakePower = power;
    StartCoroutine(ShakeCo());
}

Routine TiltCamera::ShakeCo() {
    isShaking = true;
    co_await Wait(time);
    isShaking = false;
}

void TiltCamera::LateUpdate() {
    // A shake runs on game time, which a pause stops: while the game stands still the camera
    // rests, and the shake goes on when play does. Late, so a pause opened this frame counts.
    if (isShaking && Time::deltaTime() > 0) {
        Vector3 r = Random::insideUnitSphere() * shakePower;
        transform().localPosition = {initialPosition.x + r.x, initialPosition.y + r.y,
                                     initialPosition.z};
    } else {
        transform().localPosition = initialPosition;
    }
}

void TiltCamera::OnDisable() {
    // Its routine stops with it: nothing would end the shake.
    if (!isShaking) return;
    isShaking = false;
    transform().localPosition = initialPosition;
}
