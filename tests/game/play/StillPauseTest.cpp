// A paused game is a still screen: once the popup has faded in, every frame makes the very
// drawing calls of the one before, so the window draws nothing new.
#include "PlayFixture.h"

#include "render/Painter.h"
#include "render/RenderModule.h"

using namespace engine;

namespace {

using StillPauseTest = PlayFixture;

TEST_F(StillPauseTest, APausedFirstGameDrawsTheSameFrameOverAndOver) {
    // The very first game: the aiming hand is up, and runs on real time.
    Load();
    StepToAiming();
    Frames(2);
    ASSERT_TRUE(Find("hintAim") && Find("hintAim")->activeInHierarchy());
    auto painter = Painter::CreateSoftware(540, 960);
    ASSERT_TRUE(painter);
    RenderModule module(*painter);
    auto frameSum = [&] {
        painter->BeginSum();
        module.DrawFrame();
        return painter->EndSum();
    };
    Tap("btnPause");
    ASSERT_TRUE(pause()->isOn);
    Step(0.5);  // the popup's fade
    const uint64_t first = frameSum();
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        ASSERT_EQ(frameSum(), first) << "frame " << i << " of the pause drew something new";
    }
}

}  // namespace
