// The play field in windows of every shape, the camera at rest during a pause, and keyboard play.
#include <gtest/gtest.h>

#include "PlayFixture.h"

#include "play/PlayField.h"
#include "play/TiltCamera.h"
#include "render/Painter.h"
#include "render/RenderModule.h"
#include "render/TextMesh.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"

namespace {

using namespace engine;
using WindowShapeTest = PlayFixture;

// Puts the window back to the size every other test expects.
struct WindowSize {
    WindowSize(int w, int h) { ScreenFit::SetWindowSize(w, h); }
    ~WindowSize() { ScreenFit::SetWindowSize(1080, 1920); }
};

bool Inside(const Rect& inner, const Rect& outer) {
    const float slack = 0.5f;  // rounding of a pixel edge
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.xMax() <= outer.xMax() + slack && inner.yMax() <= outer.yMax() + slack;
}
bool Apart(const Rect& a, const Rect& b) {
    return a.xMax() <= b.x || b.xMax() <= a.x || a.yMax() <= b.y || b.yMax() <= a.y;
}

// A world rect (centre and size) in game screen pixels, as the play camera shows it.
Rect OnScreen(Vector2 center, Vector2 size) {
    Camera* cam = Camera::main();
    Vector2 a = cam->WorldToScreenPoint(center + Vector2{-size.x, size.y} * 0.5f);
    Vector2 b = cam->WorldToScreenPoint(center + Vector2{size.x, -size.y} * 0.5f);
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

Rect OnScreen(const RectTransform* rt) {
    Rect r = rt->CanvasRect();
    float s = rt->canvas() ? rt->canvas()->scaleFactor() : 1.f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

TEST(ScreenFitTest, WindowsOutsideThePortraitRangeGetBars) {
    struct Case {
        int w, h;
        int screenW, screenH, offX, offY;
    } cases[] = {
        {1080, 1920, 1080, 1920, 0, 0},  // the reference shape
        {1080, 2340, 1080, 2340, 0, 0},  // the narrowest shape laid out
        {1200, 700, 394, 700, 403, 0},   // wide: pillarbox
        {2048, 1536, 864, 1536, 592, 0}, {270, 960, 270, 585, 0, 187},  // narrow: letterbox
        {64, 8192, 64, 139, 0, 4026},
    };
    ScreenFit::SetAspectRange(1080.f / 2340.f, 1080.f / 1920.f);
    for (const Case& c : cases) {
        WindowSize size(c.w, c.h);
        EXPECT_EQ(Screen::width, c.screenW) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::height, c.screenH) << c.w << "x" << c.h;
        EXPECT_EQ(ScreenFit::offset(), (Vector2{float(c.offX), float(c.offY)}))
            << c.w << "x" << c.h;
        // A pointer at the game screen's corner lands on its origin, and back.
        Vector2 corner{float(c.offX), float(c.offY)};
        EXPECT_EQ(ScreenFit::WindowToScreen(corner), Vector2{});
        EXPECT_EQ(ScreenFit::ScreenToWindow({}), corner);
    }
    // Someone who sizes the screen directly gets a window of exactly that size.
    ScreenFit::SetWindowSize(1200, 700);
    Screen::width = 500;
    Screen::height = 900;
    EXPECT_EQ(ScreenFit::windowWidth(), 500);
    EXPECT_EQ(ScreenFit::offset(), Vector2{});
    ScreenFit::SetWindowSize(1080, 1920);
}

// A resize in the middle of a game refits the camera: every brick and the whole HUD stay on the
// game's screen, the HUD never over the field.
TEST_F(WindowShapeTest, ResizeMidGameKeepsBricksAndHudOnScreenAndApart) {
    Load();
    StepToAiming();
    for (int turn = 0; turn < 3; ++turn) {
        ShootUp();
        StepToNextTurn();
    }
    Step(1);
    ASSERT_GE(AllBricks().size(), 3u);
    const char* hud[] = {"textTurn", "textScore",     "textBestScore",
                         "btnPause", "btnReturnBall", "ButtonRocket"};
    Find("btnReturnBall")->transform.localScale = {1, 1, 1};  // measured as it shows in a volley
    const int shapes[][2] = {{1200, 700}, {270, 960}, {2048, 1536}, {540, 960}, {1080, 2340}};
    for (const auto& shape : shapes) {
        WindowSize size(shape[0], shape[1]);
        Frames(1);
        SCOPED_TRACE(std::to_string(shape[0]) + "x" + std::to_string(shape[1]));
        Rect screen{0, 0, float(Screen::width), float(Screen::height)};
        using namespace PlayField;
        Rect fieldRect = OnScreen({0, (kTop + kFloor) * 0.5f}, {kHalfWidth * 2, kTop - kFloor});
        EXPECT_TRUE(Inside(fieldRect, screen));
        for (BlockBase* b : AllBricks()) {
            if (!b->gameObject->activeInHierarchy()) continue;
            Rect r = OnScreen(b->transform().position().xy(), {kBrickWidth, kBrickHeight});
            EXPECT_TRUE(Inside(r, fieldRect))
                << b->gameObject->Path() << " " << r.x << "," << r.y << " " << r.width << "x"
                << r.height << " in " << fieldRect.x << "," << fieldRect.y << " " << fieldRect.width
                << "x" << fieldRect.height;
        }
        for (const char* name : hud) {
            Rect r = OnScreen(Find(name)->GetComponent<RectTransform>());
            EXPECT_TRUE(Inside(r, screen)) << name;
            EXPECT_TRUE(Apart(r, fieldRect)) << name;
        }
        // The pause popup's card fits whole, whatever the shape.
        pause()->Open();
        Frames(1);
        EXPECT_TRUE(
            Inside(OnScreen(Find("PopupPause/Box")->GetComponent<RectTransform>()), screen));
        pause()->Close();
        Step(0.2);
    }
}

TEST_F(WindowShapeTest, PointerMapsThroughTheFit) {
    WindowSize size(1200, 700);
    Load();
    StepToAiming();
    // Up and to the left at 45 degrees, given in window pixels beside the bars.
    Vector2 target = Pivot() + Vector2{-2, 2};
    Press(target);
    EXPECT_NEAR(player()->guideLine->transform().rotation(), 45.f, 0.01f);
    Release(target);
    EXPECT_EQ(player()->activeBall.size(), 1u);
}

TEST_F(WindowShapeTest, PauseDuringAShakeLeavesTheCameraAtRest) {
    Load();
    StepToAiming();
    TiltCamera* tilt = Camera::main()->gameObject->GetComponent<TiltCamera>();
    Vector3 rest = tilt->initialPosition;
    tilt->Shaking(0.5f);
    Frames(3);
    ASSERT_TRUE(tilt->isShaking);
    ui()->Click_Pause();
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        ASSERT_EQ(tilt->transform().localPosition, rest) << "frame " << i << " of the pause";
    }
    pause()->Close();
    Step(0.5);
    EXPECT_FALSE(tilt->isShaking);
    EXPECT_EQ(tilt->transform().localPosition, rest) << "a shake ends at rest";
}

// Labels that follow the shooter stay whole inside the walls, wherever it stands.
TEST_F(WindowShapeTest, ShooterLabelsStayInsideTheWalls) {
    Load();
    StepToAiming();
    struct Case {
        const char* object;
        std::string text;
        float x;
    } cases[] = {{"textBallCount", "x1", -PlayField::kHalfWidth + 0.05f},
                 {"textBallCount", "x125", PlayField::kHalfWidth},
                 {"TextGetBallCount", "+2", PlayField::kHalfWidth - 0.1f},
                 {"textBallCount", "x3", 0.5f}};
    for (const Case& c : cases) {
        GameObject* label = Find(c.object);
        ASSERT_NE(label, nullptr) << c.object;
        TextMesh* text = label->GetComponent<TextMesh>();
        text->text = c.text;
        Vector3 p = label->transform.position();
        label->transform.SetPosition({c.x, p.y, p.z});
        Frames(1);
        float half = static_cast<float>(c.text.size()) * text->characterSize * 0.36f;
        float x = label->transform.position().x;
        EXPECT_LE(std::fabs(x) + half, PlayField::kHalfWidth) << c.text << " at " << c.x;
        if (std::fabs(c.x) + half < PlayField::kHalfWidth - 0.2f) {
            EXPECT_FLOAT_EQ(x, c.x) << "away from the walls a label stays where it was put";
        }
    }
}

// While the lockout runs the return-balls button looks locked, its ring filling with the
// seconds; it brightens the moment a press would be taken, and locks again after one.
TEST_F(WindowShapeTest, ReturnButtonShowsItsLockoutFilling) {
    ResumeSaved(30);
    Load();
    StepToAiming();
    GameObject* button = Find("btnReturnBall");
    ui::Image* ring = Find("lockRing")->GetComponent<ui::Image>();
    ui::Image* face = button->GetComponent<ui::Image>();
    Frames(300 - static_cast<int>(Time::frameCount()));  // 5 s of play
    EXPECT_NEAR(ring->fillAmount, 0.5f, 0.02f);
    EXPECT_GT(ring->color.a, 0.5f);
    EXPECT_LT(face->color.a, 0.5f) << "dimmed while a press would do nothing";
    Frames(570 - static_cast<int>(Time::frameCount()));
    ShootUp();  // thirty balls keep the volley in flight past 10 s
    Frames(601 - static_cast<int>(Time::frameCount()));
    EXPECT_EQ(ring->color.a, 0.f);
    EXPECT_EQ(face->color.a, 1.f);
    ASSERT_FALSE(player()->activeBall.empty());
    ui()->Click_ReturnBall();
    ASSERT_TRUE(player()->isReturnBall);
    Frames(1);
    EXPECT_LT(face->color.a, 0.5f) << "the next press waits ten seconds again";
}

float Aim() {
    return Player::instance()->guideLine->transform().rotation();
}

TEST_F(WindowShapeTest, ArrowsAndWheelTurnTheAimAndSpaceFires) {
    Load();
    StepToAiming();
    KeyDown("Left");
    Step(0.5);
    KeyUp("Left");
    Frames(1);
    EXPECT_NEAR(Aim(), 30.f, 1.5f) << "60 degrees a second";
    KeyDown("Left Shift");
    KeyDown("Right");
    Step(0.5);
    KeyUp("Right");
    KeyUp("Left Shift");
    Frames(1);
    EXPECT_NEAR(Aim(), 25.f, 1.f) << "finer with Shift";
    Input::Queue({PointerAction::Kind::Wheel, {0, 3}, ""});
    Frames(1);
    EXPECT_NEAR(Aim(), 31.f, 1.f);
    KeyDown("Left");
    Step(2);
    KeyUp("Left");
    Frames(1);
    EXPECT_FLOAT_EQ(Aim(), 83.f) << "never flatter than the pointer can aim";
    KeyDown("Space");
    Frames(1);
    KeyUp("Space");
    Frames(1);
    ASSERT_EQ(player()->activeBall.size(), 1u);
    EXPECT_TRUE(game()->IsLock());
    // Locked while the volley flies: the keys neither turn the aim nor fire again.
    float during = Aim();
    KeyDown("Right");
    KeyDown("Return");
    Step(0.2);
    KeyUp("Right");
    KeyUp("Return");
    EXPECT_FLOAT_EQ(Aim(), during);
    EXPECT_EQ(player()->activeBall.size(), 1u);
}

TEST_F(WindowShapeTest, PTogglesThePauseAndRWaitsForTheLockout) {
    Load();
    StepToAiming();
    ShootUp();
    KeyDown("R");
    Frames(1);
    KeyUp("R");
    Frames(1);
    EXPECT_FALSE(player()->isReturnBall) << "the return-balls lockout still runs";
    KeyDown("P");
    Frames(1);
    KeyUp("P");
    Frames(1);
    EXPECT_TRUE(pause()->isOn);
    KeyDown("Space");
    Frames(1);
    KeyUp("Space");
    KeyDown("P");
    Frames(1);
    KeyUp("P");
    Frames(1);
    EXPECT_FALSE(pause()->isOn);
    ui()->timereturn = 10.f;
    if (!player()->activeBall.empty()) {
        KeyDown("R");
        Frames(1);
        KeyUp("R");
        Frames(1);
        EXPECT_TRUE(player()->isReturnBall);
    }
}

}  // namespace

namespace {
// A brick's number stays on its brick however many digits it has: long ones are drawn smaller.
TEST_F(WindowShapeTest, ABricksNumberStaysOnItsBrick) {
    Load();
    StepToAiming();
    player()->guideLine->GuidelineOff();
    std::vector<BlockBase*> bricks = AllBricks();
    ASSERT_FALSE(bricks.empty());
    BlockBase* brick = bricks.front();
    auto painter = Painter::CreateSoftware(Screen::width, Screen::height);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    for (int health : {7, 999, 99'999, 999'999'999}) {
        SCOPED_TRACE(health);
        brick->SetData(health);
        Frames(1);
        render.DrawFrame();
        Image frame = painter->ReadPixels();
        Rect r = OnScreen(brick->transform().position().xy(),
                          {PlayField::kBrickWidth, PlayField::kBrickHeight});
        // The text's white, searched a little beyond the brick on both sides.
        int left = frame.w, right = -1;
        for (int y = int(r.y); y < int(r.yMax()); ++y)
            for (int x = std::max(0, int(r.x - r.width * 0.3f));
                 x < std::min(frame.w, int(r.xMax() + r.width * 0.3f)); ++x) {
                Rgba8 p = UnpackRgba(frame.At(x, y));
                if (p.r > 245 && p.g > 245 && p.b > 245) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, left) << "the number is drawn";
        EXPECT_GE(left, r.x);
        EXPECT_LE(right, r.xMax());
    }
}
}  // namespace
