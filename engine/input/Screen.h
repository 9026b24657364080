#pragma once
// The size of the screen the game draws on, in pixels, set by the window or the driver.
namespace engine {

class Screen {
public:
    static int width;
    static int height;
    // The screen never dims or sleeps while this is set (the window holds the screensaver off).
    static bool neverSleep;
};

}  // namespace engine
