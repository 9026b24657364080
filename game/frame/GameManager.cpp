/*
 * Writes the device settings, skipping the frame-rate call when the target is already 60.
 */
#include "frame/GameManager.h"

#include "core/Time.h"
#include "input/Input.h"
#include "input/Screen.h"

void GameManager::SetSystem() {
    if (engine::Time::targetFrameRate() != 60) engine::Time::SetTargetFrameRate(60);
    engine::Input::multiTouchEnabled = false;
    engine::Screen::neverSleep = true;
}
