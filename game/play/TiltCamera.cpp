#include "TiltCamera.h"

#include "GameObject.h"
#include "Random.h"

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

void TiltCamera::Update() {
    if (isShaking) {
        Vector3 r = Random::insideUnitSphere() * shakePower;
        transform().localPosition = {initialPosition.x + r.x, initialPosition.y + r.y,
                                     initialPosition.z};
    } else {
        transform().localPosition = initialPosition;
    }
}
