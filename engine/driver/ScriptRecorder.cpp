/*
 * Turns the input listener's callbacks into one JSON object a line. Started frames are only
 * counted; the count goes out as its own line just before the next action or size change, which
 * keeps the lines in the order things happened. Both callbacks do nothing until Open has
 * succeeded.
 */
#include "driver/ScriptRecorder.h"

#include <nlohmann/json.hpp>

#include "core/Log.h"
#include "input/ScreenFit.h"

namespace engine {

using nlohmann::json;

bool ScriptRecorder::Open(const std::string& path, uint32_t seed, const std::string& scene,
                          std::string* error) {
    // A recording still open is finished first, so its pending frames land in the old file before
    // the count is reset.
    Close();
    out.open(path, std::ios::trunc);
    if (!out) {
        *error = "cannot write the recording " + path;
        return false;
    }
    frames = 0;
    windowW = windowH = 0;
    Line(json{{"seed", seed}}.dump());
    Line(json{{"scene", scene}}.dump());
    NoteScreen();
    return true;
}

void ScriptRecorder::Close() {
    if (!out.is_open()) return;
    FlushFrames();
    out.close();
    // Stream errors stick, so this one check also covers a line that failed to write earlier.
    if (out.fail()) Log::Error("The recording could not be written whole");
}

void ScriptRecorder::Line(const std::string& text) {
    out << text << '\n';
    // Flushed line by line: a run that crashes is the one whose recording matters most.
    out.flush();
}

void ScriptRecorder::FlushFrames() {
    if (frames > 0) Line(json{{"frames", frames}}.dump());
    frames = 0;
}

void ScriptRecorder::NoteScreen() {
    int w = ScreenFit::windowWidth(), h = ScreenFit::windowHeight();
    if (w == windowW && h == windowH) return;
    // The frames counted so far ran at the old size, so they go out ahead of the new one.
    FlushFrames();
    windowW = w;
    windowH = h;
    Line(json{{"screen", {w, h}}}.dump());
}

void ScriptRecorder::FrameStarted() {
    if (!out.is_open()) return;
    NoteScreen();
    // In steps of ten seconds, so that a run that never ends cleanly still replays nearly whole.
    if (frames >= 600) FlushFrames();
    // Counted after the flush: the 601st frame in a row writes {"frames":600} and leaves the count
    // at 1.
    ++frames;
}

void ScriptRecorder::Queued(const PointerAction& a) {
    if (!out.is_open()) return;
    NoteScreen();
    FlushFrames();
    using Kind = PointerAction::Kind;
    json point = json::array({a.position.x, a.position.y});
    switch (a.kind) {
        case Kind::Down:
            Line(json{{"press", point}}.dump());
            break;
        case Kind::Move:
            Line(json{{"drag", point}}.dump());
            break;
        case Kind::Up:
            Line(json{{"release", point}}.dump());
            break;
        case Kind::KeyDown:
            Line(json{{"key_down", a.key}}.dump());
            break;
        case Kind::KeyUp:
            Line(json{{"key_up", a.key}}.dump());
            break;
        case Kind::Text:
            // By default dump throws on invalid UTF-8; this handler writes U+FFFD in its place.
            Line(json{{"text", a.key}}.dump(-1, ' ', false, json::error_handler_t::replace));
            break;
        case Kind::Wheel:
            Line(json{{"wheel", a.position.y}}.dump());
            break;
    }
}

}  // namespace engine
