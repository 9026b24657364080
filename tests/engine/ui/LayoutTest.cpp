// Anchors, pivots, offsets and scales against hand-worked canvas rects.
#include "UiFixture.h"

namespace engine {
namespace {

void ExpectRect(const Rect& expected, const Rect& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-3f);
    EXPECT_NEAR(expected.y, actual.y, 1e-3f);
    EXPECT_NEAR(expected.width, actual.width, 1e-3f);
    EXPECT_NEAR(expected.height, actual.height, 1e-3f);
}

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsAndPivotsPlaceTheRectOnTheCanvas) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect expected;  // canvas units, top left, y down, on a 1080 x 1920 canvas
    };
    const Case cases[] = {
        {"centred default",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {490, 910, 100, 100}},
        {"offset runs y up",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {30, 100},
         {100, 100},
         {520, 810, 100, 100}},
        {"pivot at lower left",
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {0, 0},
         {100, 100},
         {540, 860, 100, 100}},
        {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}, {10, 20, 200, 50}},
        {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-30, 40}, {100, 60}, {950, 1820, 100, 60}},
        {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {0, 0},
         {-40, -100},
         {20, 50, 1040, 1820}},
        {"stretch, offset and skewed pivot",
         {0, 0},
         {1, 1},
         {0, 0},
         {10, 10},
         {-40, -100},
         {10, 90, 1040, 1820}},
        {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 150}, {0, 0, 1080, 150}},
        {"left column", {0, 0}, {0, 1}, {0, .5f}, {0, 0}, {200, 0}, {0, 0, 200, 1920}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* rt = Make(c.name, canvasObject)->AddComponent<RectTransform>();
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        ExpectRect(c.expected, rt->CanvasRect());
        // The local rect is the same size, placed about the pivot.
        Rect local = rt->rect();
        EXPECT_NEAR(local.width, c.expected.width, 1e-3f);
        EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f);
        EXPECT_NEAR(local.y, -c.pivot.y * c.expected.height, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildrenAnchorOnTheirParentAndShrinkWithItsScale) {
    // A 400 x 400 panel in the middle of the canvas, scaled to half about its centre.
    auto* panel = Make("Panel", canvasObject)->AddComponent<RectTransform>();
    panel->sizeDelta = {400, 400};
    panel->transform().localScale = {0.5f, 0.5f, 1};
    ExpectRect({440, 860, 200, 200}, panel->CanvasRect());

    // Its top left corner, 100 units square: the scale pulls it towards the panel's pivot.
    RectTransform* corner = Box("Corner", {0, 0, 100, 100}, panel->gameObject);
    ExpectRect({440, 860, 50, 50}, corner->CanvasRect());

    // A stretched child with 20-unit insets, itself doubled about its own centre.
    auto* fill = Make("Fill", panel->gameObject)->AddComponent<RectTransform>();
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    fill->sizeDelta = {-40, -40};
    fill->transform().localScale = {2, 2, 1};
    ExpectRect({360, 780, 360, 360}, fill->CanvasRect());

    // An object without a RectTransform passes its parent's rect through.
    GameObject* plain = Make("Plain", panel->gameObject);
    RectTransform* inner = Box("Inner", {0, 0, 100, 100}, plain);
    ExpectRect({440, 860, 50, 50}, inner->CanvasRect());
}

TEST_F(LayoutTest, CanvasScalesToTheScreen) {
    struct Case {
        int w, h;
        float match;
        float scale;
        Vector2 size;
    };
    const Case cases[] = {
        {1080, 1920, 0, 1, {1080, 1920}},
        {540, 960, 0, 0.5f, {1080, 1920}},       // the default window
        {1080, 1080, 0, 1, {1080, 1080}},        // by width: the canvas gets shorter
        {1080, 1080, 1, 0.5625f, {1920, 1920}},  // by height: it gets wider
        {2160, 960, 0.5f, 1, {2160, 960}},       // twice as wide, half as tall: a fair blend
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " match " +
                     std::to_string(c.match));
        Screen::width = c.w;
        Screen::height = c.h;
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->size().x, c.size.x, 1e-2f);
        EXPECT_NEAR(canvas->size().y, c.size.y, 1e-2f);
    }
}

TEST_F(LayoutTest, ScreenPointsFollowTheCanvasScale) {
    Screen::width = 540;
    Screen::height = 960;
    RectTransform* box = Box("Box", {100, 200, 100, 100});
    EXPECT_EQ(box->ScreenCenter(), (Vector2{75, 125}));
    EXPECT_TRUE(box->ContainsScreenPoint({50, 100}));
    EXPECT_TRUE(box->ContainsScreenPoint({99.9f, 149.9f}));
    EXPECT_FALSE(box->ContainsScreenPoint({100, 125}));  // the far edge belongs to the neighbour
    EXPECT_FALSE(box->ContainsScreenPoint({49, 125}));
}

}  // namespace
}  // namespace engine
