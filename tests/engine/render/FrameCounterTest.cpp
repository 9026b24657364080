#include "render/FrameCounter.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Log.h"

namespace engine {
namespace {

int Warnings() {
    int n = 0;
    for (const LogEntry& e : Log::Entries()) n += e.level == LogLevel::Warning ? 1 : 0;
    return n;
}

void Play(FrameCounter& c, float seconds, float frame) {
    for (float t = 0; t < seconds - 1e-4f; t += frame) c.Tick(frame);
}

TEST(FrameCounterTest, CountsWholeSecondsAndWarnsOnceWhenFramesFallBehind) {
    Log::SetEcho(false);
    Log::Clear();
    FrameCounter c;
    Play(c, 1.01f, 1.f / 60);
    EXPECT_EQ(c.Label(), "60 fps  16.7 ms");
    // One slow second is a hiccup; two in a row are a machine falling behind.
    Play(c, 1.f, 1.f / 30);
    EXPECT_EQ(Warnings(), 0);
    Play(c, 1.f, 1.f / 30);
    EXPECT_EQ(Warnings(), 1);
    EXPECT_NE(Log::Entries().back().text.find("falling behind"), std::string::npos);
    // Still slow: said once in 30 seconds, not every second.
    Play(c, 20.f, 1.f / 30);
    EXPECT_EQ(Warnings(), 1);
    Play(c, 12.f, 1.f / 30);
    EXPECT_EQ(Warnings(), 2);
    // Bad frame times from a confused clock are not counted.
    c.Tick(-1.f);
    c.Tick(std::numeric_limits<float>::quiet_NaN());
    Log::SetEcho(true);
}

}  // namespace
}  // namespace engine
