#pragma once
// The frame counter a player can toggle in the window's corner (F3), and the log line when the
// window's frames fall behind: a warning after two seconds in a row below 50 frames per second,
// at most once every 30 seconds, so a slow machine says so without filling the log.
#include <string>

namespace engine {

class Painter;

class FrameCounter {
public:
    // One shown frame that took `seconds` of real time.
    void Tick(float seconds);
    void Toggle() { shown = !shown; }
    bool Shown() const { return shown; }
    // "60 fps  16.7 ms" over the last whole second (the slowest frame in it), or empty before
    // the first second is over.
    const std::string& Label() const { return label; }
    // How the frames are drawn ("gpu", "software"), shown after the label.
    void SetDrawing(const std::string& name);
    // Draws the label and the way of drawing in the top left corner when shown.
    void Draw(Painter& painter) const;

private:
    bool shown = false;
    double clock = 0, lastWarning = -1e9;
    float secondTime = 0, slowest = 0;
    int secondFrames = 0, slowSeconds = 0;
    std::string label, drawing, shownText = "... fps";
    void Compose();
};

}  // namespace engine
