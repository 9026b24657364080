/*
 * Gathers frame times into windows of at least a second, then turns each into a label and, after
 * repeated slow windows, a log warning. The drawn text is composed only when the label or drawing
 * name changes, so Draw just measures and paints it.
 */
#include "FrameCounter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Log.h"
#include "Painter.h"

namespace engine {

namespace {
constexpr float kBehindFps = 50;
constexpr double kWarningGap = 30;
}  // namespace

void FrameCounter::Tick(float seconds) {
    // Written as a negation so that NaN is rejected too; one bad value would otherwise stay in the
    // running sums.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    clock += seconds;
    secondTime += seconds;
    slowest = std::max(slowest, seconds);
    ++secondFrames;
    if (secondTime < 1.f) return;
    float fps = static_cast<float>(secondFrames) / secondTime;
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", fps, slowest * 1000.f);
    label = text;
    Compose();
    // Counts windows in a row, not seconds: a single three-second frame adds one. It keeps
    // climbing after a warning, so lasting slowness warns again once the gap has passed.
    slowSeconds = fps < kBehindFps ? slowSeconds + 1 : 0;
    if (slowSeconds >= 2 && clock - lastWarning >= kWarningGap) {
        lastWarning = clock;
        std::snprintf(text, sizeof text, "%.0f", fps);
        Log::Warning(std::string("Frames are falling behind: ") + text +
                     " frames per second; the slowest took " +
                     std::to_string(static_cast<int>(std::lround(slowest * 1000.f))) + " ms");
    }
    secondTime = 0;
    slowest = 0;
    secondFrames = 0;
}

void FrameCounter::SetDrawing(const std::string& name) {
    drawing = name;
    Compose();
}

void FrameCounter::Compose() {
    shownText = label.empty() ? std::string("... fps") : label;
    if (!drawing.empty()) shownText += "  " + drawing;
}

void FrameCounter::Draw(Painter& painter) const {
    if (!shown) return;
    const std::string& text = shownText;
    Vector2 out = painter.OutputSize();
    float px = std::clamp(out.y * 0.022f, 12.f, 28.f);
    Vector2 size = painter.MeasureText(text, px);
    Vector2 pad{px * 0.5f, px * 0.3f};
    // The box starts half a pad from the left and the text a full pad further in.
    painter.FillRect({pad.x + size.x * 0.5f + pad.x * 0.5f, pad.y + size.y * 0.5f + pad.y * 0.5f},
                     {size.x + pad.x * 2, size.y + pad.y}, {0, 0, 0, 0.55f});
    painter.DrawText(text, {pad.x * 1.5f, pad.y}, px, {0.75f, 1, 0.8f, 1});
}

}  // namespace engine
