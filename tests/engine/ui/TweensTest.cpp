// UI tweens run in simulated frames and stop with their component.
#include <functional>
#include <vector>

#include "UiFixture.h"
#include "core/Log.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

namespace engine {
namespace {

// Runs UI tweens by stepping the fixture's engine in frames of 1/60 s. One test takes a table of
// tweens on a single image and reads each value at the start, halfway and after the end; the other
// kills a tween, destroys a tween's component and starts one on a null component. The tween
// manager's active count covers everything the test has started.
class TweensTest : public UiFixture {};

TEST_F(TweensTest, EachTweenReachesItsEndValueInSimulatedTime) {
    ui::Image* image = ImageBox("Image", {0, 0, 100, 100});
    auto* rt = image->gameObject->GetComponent<RectTransform>();
    auto* group = image->gameObject->AddComponent<CanvasGroup>();
    struct Case {
        const char* name;
        std::function<void()> start;  // each takes 0.5 s
        std::function<std::vector<float>()> read;
        std::vector<float> end;
    };
    // The cases run in order on the same image and start from what earlier ones left: the first
    // fade leaves alpha 0, the colour case takes it to 0.2, and the x case starts from 100.
    const Case cases[] = {
        {"fade graphic",
         [&] { UiTweens::Fade(image, 0, 0.5f); },
         [&] { return std::vector{image->color.a}; },
         {0}},
        {"fade group",
         [&] { UiTweens::Fade(group, 0.25f, 0.5f); },
         [&] { return std::vector{group->alpha}; },
         {0.25f}},
        {"colour",
         [&] {
             UiTweens::ColorTo(image, {0, 0.5f, 1, 0.2f}, 0.5f);
         },
         [&] {
             return std::vector{image->color.r, image->color.g, image->color.b, image->color.a};
         },
         {0, 0.5f, 1, 0.2f}},
        {"fill",
         [&] { UiTweens::Fill(image, 0.3f, 0.5f); },
         [&] { return std::vector{image->fillAmount}; },
         {0.3f}},
        {"anchored position",
         [&] {
             UiTweens::AnchorPos(rt, {100, -50}, 0.5f);
         },
         [&] {
             return std::vector{rt->anchoredPosition.x, rt->anchoredPosition.y};
         },
         {100, -50}},
        {"anchored x",
         [&] { UiTweens::AnchorPosX(rt, 7, 0.5f); },
         [&] { return std::vector{rt->anchoredPosition.x}; },
         {7}},
        {"anchored y",
         [&] { UiTweens::AnchorPosY(rt, -9, 0.5f); },
         [&] { return std::vector{rt->anchoredPosition.y}; },
         {-9}},
        {"size",
         [&] {
             UiTweens::SizeDelta(rt, {300, 40}, 0.5f);
         },
         [&] {
             return std::vector{rt->sizeDelta.x, rt->sizeDelta.y};
         },
         {300, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.start();
        std::vector<float> from = c.read();
        Step(15);  // a quarter second: on the way
        std::vector<float> mid = c.read();
        // Parts that already begin at their end value are skipped, as they have nothing to move.
        for (size_t i = 0; i < mid.size(); ++i)
            if (from[i] != c.end[i]) {
                EXPECT_NE(mid[i], from[i]);
                EXPECT_NE(mid[i], c.end[i]);
            }
        // 15 + 16 = 31 frames is about 0.517 s, one frame more than needed, so rounding in the
        // summed frame times cannot leave the tween unfinished.
        Step(16);
        std::vector<float> done = c.read();
        for (size_t i = 0; i < done.size(); ++i) EXPECT_FLOAT_EQ(done[i], c.end[i]);
    }
}

TEST_F(TweensTest, KillingOrDestroyingTheComponentStopsItsTweens) {
    ui::Image* image = ImageBox("Image", {0, 0, 100, 100});
    UiTweens::Fade(image, 0, 1);
    Step(10);
    EXPECT_EQ(TweenManager::Instance()->Kill(image), 1);
    float stopped = image->color.a;
    // Ten frames into a one second fade, 60 more would have carried it past its end.
    Step(60);
    EXPECT_EQ(image->color.a, stopped);

    UiTweens::Fill(image, 0, 1);
    Destroy(image->gameObject);
    Step(2);
    // Zero for the whole manager, so the fill went with its image and the killed fade did not
    // linger.
    EXPECT_EQ(TweenManager::Instance()->ActiveCount(), 0u);

    // A missing component is logged and the chained setters stay harmless.
    UiTweens::Fade(static_cast<Graphic*>(nullptr), 0, 1).SetDelay(1).OnComplete([] {});
    // The null is cast because Fade also takes a CanvasGroup, and a bare nullptr would not choose
    // between them.
    EXPECT_TRUE(Log::Contains("UiTweens::Fade on a missing component"));
    Step();
}

}  // namespace
}  // namespace engine
