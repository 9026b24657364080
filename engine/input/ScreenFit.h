#pragma once
// How the game's screen sits in a window of any shape. The game names the narrowest and the
// widest shape it lays out for; a window outside that range gets the game's screen at the nearest
// allowed shape, centred, with bars on the two other sides (letterbox when too narrow, pillarbox
// when too wide). Screen::width and Screen::height are then the game's screen, so cameras and
// canvases fit it as they would a phone's screen; the window and the driver map the pointer
// from window pixels through the same fit.
//
// Main thread only. Until SetWindowSize is called, or when someone sets Screen's size directly
// (tests do), the window is taken to be exactly the game's screen.
#include "core/Math.h"

namespace engine {

class ScreenFit {
public:
    // Width over height; 0 leaves that side open. A narrower window is letterboxed, a wider one
    // pillarboxed. Refits the current window.
    static void SetAspectRange(float narrowest, float widest);
    static float narrowestAspect() { return narrowest; }
    static float widestAspect() { return widest; }

    // The window's size in pixels; sets Screen's size to the fitted game screen.
    static void SetWindowSize(int width, int height);
    static int windowWidth();
    static int windowHeight();
    // Where the game's screen starts in the window, in pixels.
    static Vector2 offset();

    // Window pixels to game screen pixels and back (origin top left, y down).
    static Vector2 WindowToScreen(Vector2 window);
    static Vector2 ScreenToWindow(Vector2 screen);

private:
    static bool Current();
    static void Refit();
    static float narrowest, widest;
    static int width, height;     // the window, 0 until set
    static int fittedW, fittedH;  // what Refit last wrote into Screen
    static int offsetX, offsetY;
};

}  // namespace engine
