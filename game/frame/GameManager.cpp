#include "GameManager.h"

#include "Input.h"
#include "Screen.h"
#include "Time.h"

void GameManager::SetSystem() {
    if (engine::Time::targetFrameRate() != 60) engine::Time::SetTargetFrameRate(60);
    engine::Input::multiTouchEnabled = false;
    engine::Screen::neverSleep = true;
}
