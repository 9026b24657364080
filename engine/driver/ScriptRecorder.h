#pragma once
// Writes everything that reaches the game's input as a headless script, so that
// `bricks --headless --script FILE` plays the run back to the same state: first the seed, the
// start scene and the window's size, then every pointer, key, wheel and text action with the
// frames between them, every change of the window's size, and at the end the frames that ran
// after the last action. Positions are window pixels, as the script reads them.
//
// A replay matches only when every frame was the same length, so a recorded window run steps
// fixed frames. Main thread only; register it with Input::SetListener while it records.
#include <cstdint>
#include <fstream>
#include <string>

#include "input/Input.h"

namespace engine {

class ScriptRecorder : public Input::Listener {
public:
    ScriptRecorder() = default;
    ~ScriptRecorder() override { Close(); }
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Starts the file with the seed and the start scene; false with the reason when the file
    // cannot be written.
    bool Open(const std::string& path, uint32_t seed, const std::string& scene, std::string* error);
    // Writes the frames since the last action and closes the file; harmless when not open.
    void Close();
    bool IsOpen() const { return out.is_open(); }

    void Queued(const PointerAction& action) override;
    void FrameStarted() override;

private:
    void FlushFrames();
    void NoteScreen();
    void Line(const std::string& json);

    std::ofstream out;
    long frames = 0;  // frames started since the last line
    int windowW = 0, windowH = 0;
};

}  // namespace engine
