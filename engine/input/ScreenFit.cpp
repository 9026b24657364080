/*
 * Fits the game's screen into the window within a range of width-to-height ratios and centres it.
 * SetWindowSize and SetAspectRange lead to Refit, which sets Screen and remembers the size it
 * gave. The getters and the mappings ask Current first, and fall back to Screen's own size and no
 * offset when it differs.
 */
#include "input/ScreenFit.h"

#include <cmath>

#include "input/Screen.h"

namespace engine {

float ScreenFit::narrowest = 0;
float ScreenFit::widest = 0;
int ScreenFit::width = 0;
int ScreenFit::height = 0;
int ScreenFit::fittedW = 0;
int ScreenFit::fittedH = 0;
int ScreenFit::offsetX = 0;
int ScreenFit::offsetY = 0;

// Zero or less means no limit on that side. Before the first SetWindowSize the limits are only
// stored.
void ScreenFit::SetAspectRange(float n, float w) {
    narrowest = n > 0 ? n : 0;
    widest = w > 0 ? w : 0;
    if (widest > 0 && narrowest > widest) narrowest = widest;
    if (Current()) Refit();
}

void ScreenFit::SetWindowSize(int w, int h) {
    // At least one pixel, so that Refit never divides by zero.
    width = w > 0 ? w : 1;
    height = h > 0 ? h : 1;
    Refit();
}

void ScreenFit::Refit() {
    int w = width, h = height;
    float r = static_cast<float>(w) / static_cast<float>(h);
    if (widest > 0 && r > widest) {
        // With `widest` 0.5, a 1000 by 800 window gives a width of 400 and an offsetX of 300.
        w = static_cast<int>(std::lround(static_cast<float>(h) * widest));
    } else if (narrowest > 0 && r < narrowest) {
        h = static_cast<int>(std::lround(static_cast<float>(w) / narrowest));
    }
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    if (w > width) w = width;
    if (h > height) h = height;
    offsetX = (width - w) / 2;
    offsetY = (height - h) / 2;
    Screen::width = fittedW = w;
    Screen::height = fittedH = h;
}

// False when Screen was sized by someone else since the last fit: then the window is the screen.
bool ScreenFit::Current() {
    return width > 0 && Screen::width == fittedW && Screen::height == fittedH;
}

int ScreenFit::windowWidth() {
    return Current() ? width : Screen::width;
}
int ScreenFit::windowHeight() {
    return Current() ? height : Screen::height;
}
Vector2 ScreenFit::offset() {
    return Current() ? Vector2{static_cast<float>(offsetX), static_cast<float>(offsetY)}
                     : Vector2{};
}

Vector2 ScreenFit::WindowToScreen(Vector2 p) {
    return p - offset();
}
Vector2 ScreenFit::ScreenToWindow(Vector2 p) {
    return p + offset();
}

}  // namespace engine
