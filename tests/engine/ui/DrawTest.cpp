// A small sample UI drawn into a software painter: pixels where the layout puts them, group
// alpha blended, and no allocation in steady frames.
#include <cmath>
#include <cstdlib>
#include <new>

#include "UiFixture.h"
#include "input/ScreenFit.h"
#include "render/Painter.h"
#include "render/Camera.h"
#include "render/RenderModule.h"
#include "render/SpriteRenderer.h"
#include "ui/CanvasGroup.h"
#include "ui/InputField.h"
#include "ui/Slider.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

namespace {
long allocations = 0;
}  // namespace

// Counts every allocation of the test program, to show steady UI frames make none. g++ cannot
// see that these two pair up, hence the pragma.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace engine {
namespace {

// A soft white disc, drawn here so the test owns its art.
Sprite Disc(int size) {
    Sprite s;
    s.name = "Disc";
    s.image.w = s.image.h = size;
    float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            float a = Clamp01(r - d);
            s.image.rgba.push_back(PackRgba(255, 255, 255, static_cast<uint8_t>(a * 255)));
        }
    return s;
}

// A panel with a darker 24-pixel frame for 9-slicing.
Sprite Panel() {
    Sprite s;
    s.name = "Panel";
    s.image.w = s.image.h = 64;
    s.border = {24, 24, 24, 24};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool frame = x < 24 || y < 24 || x >= 40 || y >= 40;
            s.image.rgba.push_back(frame ? PackRgba(120, 120, 140, 255)
                                         : PackRgba(230, 230, 240, 255));
        }
    return s;
}

class DrawTest : public UiFixture {
protected:
    Text* Label(const std::string& text, Rect r, float size, GameObject* parent = nullptr,
                TextAnchor anchor = TextAnchor::MiddleCenter) {
        auto* t = Box("Label", r, parent)->gameObject->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->alignment = anchor;
        return t;
    }

    // Everything the UI draws, once.
    void BuildSample() {
        auto* bg = Make("Background", canvasObject)->AddComponent<RectTransform>();
        bg->anchorMin = {0, 0};
        bg->anchorMax = {1, 1};
        bg->sizeDelta = {0, 0};
        bg->gameObject->AddComponent<ui::Image>()->color = {0.1f, 0.12f, 0.25f, 1};

        Label("BRICKS <color=#ffcc00>UI</color> <size=40>small</size>", {0, 40, 1080, 160}, 110);
        Label("top left, wrapped over a few lines of text", {40, 200, 420, 200}, 44, nullptr,
              TextAnchor::UpperLeft)
            ->wrap = true;

        Button* play = ButtonBox("Play", {140, 500, 800, 200}, nullptr);
        play->gameObject->GetComponent<ui::Image>()->color = {0.9f, 0.15f, 0.15f, 1};
        Label("PLAY", {0, 0, 800, 200}, 96, play->gameObject);

        ImageBox("BarBack", {140, 760, 800, 80})->color = {0.3f, 0.3f, 0.3f, 1};
        ui::Image* bar = ImageBox("Bar", {140, 760, 800, 80});
        bar->type = ui::Image::Type::Filled;
        bar->fillAmount = 0.5f;
        bar->color = {0.2f, 0.85f, 0.3f, 1};

        ui::Image* panel = ImageBox("Panel", {600, 200, 400, 260});
        panel->sprite = &panelSprite;
        panel->type = ui::Image::Type::Sliced;

        ui::Image* disc = ImageBox("Disc", {140, 880, 300, 160});
        disc->sprite = &discSprite;
        disc->preserveAspect = true;
        disc->color = {1, 0.85f, 0.2f, 1};
        ui::Image* timer = ImageBox("Timer", {460, 880, 160, 160});
        timer->sprite = &discSprite;
        timer->type = ui::Image::Type::Filled;
        timer->fillMethod = FillMethod::Radial360;
        timer->fillAmount = 0.75f;
        timer->color = {0.3f, 0.7f, 1, 1};
        RectTransform* spin = Box("Spin", {700, 900, 120, 120});
        spin->pivot = {0.5f, 0.5f};
        spin->anchoredPosition = {760, -960};
        spin->transform().localRotation = 30;
        spin->gameObject->AddComponent<ui::Image>()->color = {0.8f, 0.4f, 1, 1};

        RectTransform* faded = Box("Faded", {140, 1100, 800, 150});
        faded->gameObject->AddComponent<CanvasGroup>()->alpha = 0.5f;
        ImageBox("White", {0, 0, 800, 150}, faded->gameObject);
        Label("half alpha", {0, 0, 800, 150}, 60, faded->gameObject)->color = {0, 0, 0, 1};

        RectTransform* sliderRect = Box("Slider", {140, 1330, 800, 40});
        sliderRect->gameObject->AddComponent<ui::Image>()->color = {0.25f, 0.25f, 0.3f, 1};
        auto* slider = sliderRect->gameObject->AddComponent<Slider>();
        auto* fill = Make("Fill", sliderRect->gameObject)->AddComponent<RectTransform>();
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        fill->sizeDelta = {0, 0};
        fill->gameObject->AddComponent<ui::Image>()->color = {1, 0.6f, 0.1f, 1};
        auto* handle = Make("Handle", sliderRect->gameObject)->AddComponent<RectTransform>();
        handle->anchorMin = {0, 0};
        handle->anchorMax = {0, 1};
        handle->sizeDelta = {40, 40};
        handle->gameObject->AddComponent<ui::Image>()->sprite = &discSprite;
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->value = 0.3f;

        RectTransform* toggleRect = Box("Toggle", {140, 1440, 100, 100});
        toggleRect->gameObject->AddComponent<ui::Image>();
        auto* toggle = toggleRect->gameObject->AddComponent<Toggle>();
        toggle->graphic = ImageBox("Check", {20, 20, 60, 60}, toggleRect->gameObject);
        toggle->graphic->color = {0.1f, 0.6f, 0.2f, 1};
        toggle->isOn = true;
        Label("Sound", {280, 1440, 400, 100}, 56, nullptr, TextAnchor::MiddleLeft);

        RectTransform* fieldRect = Box("Field", {140, 1600, 800, 120});
        fieldRect->gameObject->AddComponent<ui::Image>()->color = {0.95f, 0.95f, 0.95f, 1};
        auto* field = fieldRect->gameObject->AddComponent<InputField>();
        field->contentType = InputField::ContentType::Password;
        field->textComponent =
            Label("", {20, 0, 760, 120}, 64, fieldRect->gameObject, TextAnchor::MiddleLeft);
        field->textComponent->color = {0.1f, 0.1f, 0.1f, 1};
        field->text = "h\xC3\xA9llo";
        Label("Right <size=30>bottom</size>", {140, 1740, 800, 140}, 56, nullptr,
              TextAnchor::LowerRight);
    }

    Sprite discSprite = Disc(64);
    Sprite panelSprite = Panel();
};

Rgba8 PixelAt(const Image& frame, Vector2 canvasPoint, float pixelsPerUnit) {
    return UnpackRgba(frame.At(static_cast<int>(canvasPoint.x * pixelsPerUnit),
                               static_cast<int>(canvasPoint.y * pixelsPerUnit)));
}

void ExpectColor(Rgba8 actual, int r, int g, int b) {
    EXPECT_NEAR(actual.r, r, 6);
    EXPECT_NEAR(actual.g, g, 6);
    EXPECT_NEAR(actual.b, b, 6);
}

TEST_F(DrawTest, SampleUiDrawsWhereTheLayoutSays) {
    BuildSample();
    Step(2);
    // A quarter-size painter: the same picture, scaled.
    auto painter = Painter::CreateSoftware(270, 480);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    render.DrawFrame();
    const char* path = std::getenv("UI_SAMPLE_PNG");
    EXPECT_TRUE(painter->SavePng(path ? path : ::testing::TempDir() + "ui_sample.png"));
    Image frame = painter->ReadPixels();
    const float ppu = 0.25f;
    ExpectColor(PixelAt(frame, {180, 540}, ppu), 230, 38, 38);     // the button, off its label
    ExpectColor(PixelAt(frame, {300, 800}, ppu), 51, 217, 77);     // the filled half of the bar
    ExpectColor(PixelAt(frame, {850, 800}, ppu), 77, 77, 77);      // the empty half
    ExpectColor(PixelAt(frame, {180, 1120}, ppu), 140, 143, 159);  // white at half over the back
    ExpectColor(PixelAt(frame, {50, 1350}, ppu), 26, 31, 64);      // background beside the slider
    ExpectColor(PixelAt(frame, {200, 1350}, ppu), 255, 153, 26);   // slider fill, below 30%
    ExpectColor(PixelAt(frame, {700, 1350}, ppu), 64, 64, 77);     // slider track, above it
    ExpectColor(PixelAt(frame, {610, 330}, ppu), 120, 120, 140);   // the panel's frame, kept thin
    ExpectColor(PixelAt(frame, {800, 330}, ppu), 230, 230, 240);   // and its middle
}

// A window wider than the widest shape shows the game's screen in the middle with bars beside
// it: the UI draws and takes the pointer there, and a full-screen dim covers the bars as well.
TEST_F(DrawTest, AWideWindowShowsTheScreenBetweenBarsThatDimWithIt) {
    ScreenFit::SetAspectRange(1080.f / 2340.f, 1080.f / 1920.f);
    ScreenFit::SetWindowSize(1200, 700);  // a screen of 394 x 700 at x 403
    int clicks = 0;
    ButtonBox("Corner", {0, 0, 200, 200}, &clicks)->gameObject->GetComponent<ui::Image>()->color = {
        1, 0, 0, 1};
    GameObject* dim = Make("Dim", canvasObject);
    auto* rt = dim->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    dim->AddComponent<ui::Image>()->color = {1, 1, 1, 0.5f};
    dim->GetComponent<ui::Image>()->raycastTarget = false;
    Step();
    auto painter = Painter::CreateSoftware(1200, 700);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    render.DrawFrame();
    Image frame = painter->ReadPixels();
    ExpectColor(UnpackRgba(frame.At(420, 20)), 255, 128, 128);  // the corner box, half dimmed
    ExpectColor(UnpackRgba(frame.At(20, 20)), 128, 128, 128);   // the bar, dimmed as well
    ExpectColor(UnpackRgba(frame.At(1180, 680)), 128, 128, 128);
    Click({420, 20});  // window pixels
    EXPECT_EQ(clicks, 1);
    Click({20, 20});  // on the bar: nothing there
    EXPECT_EQ(clicks, 1);
    ScreenFit::SetAspectRange(0, 0);
    ScreenFit::SetWindowSize(1080, 1920);
}

// A caption shrinks with the object it sits on: a button popping in from scale 0 must not show
// its label before the button itself.
TEST_F(DrawTest, ALabelScalesWithItsParent) {
    GameObject* holder = Box("Holder", {140, 660, 800, 600})->gameObject;
    Label("PLAY ON", {0, 0, 800, 600}, 160, holder)->color = {1, 1, 1, 1};
    auto painter = Painter::CreateSoftware(270, 480);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    auto litPixels = [&](float scale) {
        holder->transform.localScale = {scale, scale, 1};
        Step();
        render.DrawFrame();
        Image frame = painter->ReadPixels();
        int lit = 0;
        for (int y = 0; y < frame.h; ++y)
            for (int x = 0; x < frame.w; ++x) lit += UnpackRgba(frame.At(x, y)).r > 128;
        return lit;
    };
    int full = litPixels(1);
    ASSERT_GT(full, 200);
    EXPECT_EQ(litPixels(0), 0) << "a label under a parent at scale 0";
    int half = litPixels(0.5f);
    EXPECT_GT(half, full / 8) << "half scale still draws";
    EXPECT_LT(half, full / 2) << "half scale draws about a quarter of the ink";
}

TEST_F(DrawTest, SteadyFramesDoNotAllocate) {
    BuildSample();
    auto painter = Painter::CreateSoftware(270, 480);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    for (int i = 0; i < 3; ++i) {
        Step();
        render.DrawFrame();
        UiModule::RaycastTop({500, 600});
    }
    long before = allocations;
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(allocations - before, 0) << "frames";
    before = allocations;
    for (int i = 0; i < 10; ++i) UiModule::Instance()->Draw(render.Context());
    EXPECT_EQ(allocations - before, 0) << "ui drawing";
    before = allocations;
    for (int i = 0; i < 10; ++i) UiModule::RaycastTop({500, 600});
    EXPECT_EQ(allocations - before, 0) << "hit tests";
}

// A sprite first drawn mid-squeeze, at sizes it never showed before, makes nothing new when it
// was prewarmed for that squeeze: each size is drawn twice, as a second draw at a size is what
// would make its copy.
TEST_F(DrawTest, APrewarmedSpriteSqueezedAllocatesNothing) {
    GameObject* cam = Make("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->orthographicSize = 2.4f;  // 100 pixels a unit on 480 rows
    GameObject* brick = Make("Brick");
    SpriteRenderer* r = brick->AddComponent<SpriteRenderer>();
    r->sprite = &discSprite;
    r->size = {0.5f, 0.3f};
    r->scaledOnce = true;
    auto painter = Painter::CreateSoftware(270, 480);
    ASSERT_TRUE(painter);
    RenderModule render(*painter);
    RenderModule::Prewarm(&discSprite, {0.5f, 0.3f}, 0.8f);
    // Steady frames of it at a size outside the squeeze: the drawing lists have their room.
    brick->transform.localScale = {0.5f, 0.5f, 1};
    for (int i = 0; i < 3; ++i) {
        Step();
        render.DrawFrame();
    }
    for (float scale : {1.f, 0.8f, 0.806f, 0.83f, 0.87f, 0.9f, 0.93f, 0.97f, 0.99f}) {
        brick->transform.localScale = {scale, scale, 1};
        long before = allocations;
        render.DrawFrame();
        render.DrawFrame();
        EXPECT_EQ(allocations - before, 0) << "at scale " << scale;
    }
    // Below the squeeze asked for, a size is made as ever.
    brick->transform.localScale = {0.7f, 0.7f, 1};
    long before = allocations;
    render.DrawFrame();
    render.DrawFrame();
    EXPECT_GT(allocations - before, 0);
}

}  // namespace
}  // namespace engine
