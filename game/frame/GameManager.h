#pragma once
// Device set-up: 60 frames per second, one touch at a time, and a screen that never sleeps.
#include "frame/Singleton.h"

class GameManager : public Singleton<GameManager> {
public:
    void SetSystem();
    void Initialized() { SetSystem(); }
};
