// The home screen left alone: its backdrop bobs and the light behind Play breathes, and nothing
// else changes, so a frame differs from the one before in a small part of the screen only.
#include "../ScreenFixture.h"
#include "input/Screen.h"
#include "render/Painter.h"
#include "render/RenderModule.h"

namespace {

using StillHomeTest = ScreenFixture;

TEST_F(StillHomeTest, FramesDifferOnlyWhereTheBackdropMoves) {
    Open("2_Home");
    ASSERT_TRUE(Tap("exit"));
    Step(1);  // the fade-in and the wallet's count
    auto painter = engine::Painter::CreateSoftware(engine::Screen::width, engine::Screen::height);
    ASSERT_TRUE(painter);
    engine::RenderModule module(*painter);
    std::vector<engine::Painter::SummedCall> shown, calls;
    auto list = [&](std::vector<engine::Painter::SummedCall>& into) {
        painter->BeginSum(&into);
        module.DrawFrame();
        painter->EndSum();
    };
    list(shown);
    const long whole = static_cast<long>(engine::Screen::width) * engine::Screen::height;
    long redrawn = 0;
    int frames = 0, moved = 0;
    for (; frames < 180; ++frames) {
        Frames(1);
        list(calls);
        long pixels = 0;
        for (const engine::Painter::Area& part : painter->Damage(shown, calls))
            pixels += part.Pixels();
        ASSERT_LT(pixels * 2, whole) << "frame " << frames << " is redrawn whole";
        redrawn += pixels;
        moved += pixels > 0;
        std::swap(shown, calls);
    }
    EXPECT_GT(moved, 0) << "the backdrop stood still";
    // The light is a fifth of the screen and changes a few times a second; a piece is small.
    EXPECT_LT(redrawn, whole * frames / 10) << "a still home screen redraws too much";
}

}  // namespace
