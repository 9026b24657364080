// The shared UI: toasts, the fade, its state on creation, and the switch for UI input.
#include <nlohmann/json.hpp>

#include "FrameFixture.h"
#include "FrameTemplates.h"
#include "GameObject.h"
#include "Resources.h"
#include "Scene.h"

namespace {

class CommonUITest : public FrameFixture {
protected:
    CommonUITest() {
        PlayManager* pm = PlayManager::Instance();
        ui = pm ? pm->commonUI.Get() : nullptr;
        Frames(1);
    }
    float ToastY() const { return ui->toast->anchoredPosition.y; }
    // Real seconds from a toast's request until it starts to leave.
    double TimeShown(float time) {
        double start = engine::Time::realtimeSinceStartup();
        ui->SetToast("hello", time);
        bool settled = false;
        for (int i = 0; i < 60 * 10; ++i) {
            Frames(1);
            if (ToastY() == CommonUI::kToastShown) settled = true;
            if (settled && ToastY() > CommonUI::kToastShown)
                return engine::Time::realtimeSinceStartup() - start;
        }
        return -1;
    }

    CommonUI* ui = nullptr;
};

TEST_F(CommonUITest, TheTemplateIsAResourceAndStartsWithEverythingHidden) {
    EXPECT_NE(engine::Resources::LoadTemplate("CommonUI"), nullptr);
    EXPECT_FALSE(engine::Log::Contains("Resource not found: CommonUI"));
    ASSERT_NE(ui, nullptr);
    // Under the manager, in the scene that survives loads, drawn over every screen.
    EXPECT_EQ(ui->gameObject->transform.parent(), PlayManager::Existing()->gameObject);
    EXPECT_EQ(ui->gameObject->scene(), run->PersistentScene());
    EXPECT_GE(ui->gameObject->GetComponent<engine::Canvas>()->sortingOrder, 100);
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHidden);
    EXPECT_FLOAT_EQ(ui->canvasGroupLoading->alpha, 0);
    EXPECT_FALSE(ui->canvasGroupLoading->gameObject->activeInHierarchy());
    // Nobody asked for a fade: the screen is not covered.
    EXPECT_FALSE(ui->fade->gameObject->activeInHierarchy());
    EXPECT_TRUE(ui->_GetItem);
    EXPECT_TRUE(ui->_CoinGem);
}

TEST_F(CommonUITest, ASecondToastReplacesTheFirstWhoseHideNeverRuns) {
    ui->SetToast("first", 1.5f);
    Step(0.5);
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastShown);
    ui->SetToast("<color=#404252>second</color>", 1.5f);
    EXPECT_EQ(ui->textToast->text, "<color=#404252>second</color>");
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHidden);  // starts again from off screen
    Step(0.25);
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastShown);
    Step(1.0);  // 1.75 s: the first toast would be leaving by now
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastShown);
    Step(0.55);  // 2.3 s: the second has gone
    EXPECT_FLOAT_EQ(ToastY(), CommonUI::kToastHidden);
    EXPECT_EQ(CommonUI::ToastLog(),
              (std::vector<std::string>{"first", "<color=#404252>second</color>"}));
    nlohmann::json dump;
    Game::Hooks().extendDump(dump);
    EXPECT_EQ(dump["toasts"], nlohmann::json::array({"first", "<color=#404252>second</color>"}));
}

TEST_F(CommonUITest, AThreeSecondToastStaysTwiceAsLongAsAOneAndAHalfSecondOneEvenWhilePaused) {
    engine::Time::SetTimeScale(0);
    double shortOne = TimeShown(1.5f);
    Step(0.5);
    double longOne = TimeShown(3.f);
    EXPECT_NEAR(shortOne, 1.5, 1.5 / 60);
    EXPECT_NEAR(longOne, 2 * shortOne, 1.5 / 60);
}

TEST_F(CommonUITest, FadeOutCoversTheScreenAndFadeInUncoversAndHidesIt) {
    engine::ui::Image* fade = ui->fade.Get();
    ui->FadeOut(0.5f);
    EXPECT_TRUE(fade->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(fade->color.a, 0);
    Step(0.25);
    EXPECT_GT(fade->color.a, 0.8f);  // out-cubic
    Step(0.25);
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    ui->FadeIn(0.3f);
    Step(0.15);
    EXPECT_TRUE(fade->gameObject->activeInHierarchy());
    Step(0.15);
    EXPECT_FLOAT_EQ(fade->color.a, 0);
    EXPECT_FALSE(fade->gameObject->activeInHierarchy());
    // A fade out started before the fade in has ended wins: nothing hides it afterwards.
    ui->FadeIn(0.3f);
    ui->FadeOut(0.2f);
    Step(0.5);
    EXPECT_TRUE(fade->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(fade->color.a, 1);
}

// A manager whose fade was asked for before it made the shared UI: covered in the first frame,
// then uncovered over 0.25 s.
class FadeOnCreationTest : public FrameFixture {};

TEST_F(FadeOnCreationTest, AManagerAskedToFadeBeforeItMadeTheUiCoversAtOnceThenFadesIn) {
    engine::Engine::Get().BeginBuild();
    engine::GameObject* go = run->ActiveScene()->CreateGameObject("Manager");
    PlayManager* pm = go->AddComponent<PlayManager>();
    pm->isFade = true;  // what a scene that placed the manager would have wired
    engine::Engine::Get().EndBuild();
    ASSERT_TRUE(pm->commonUI);
    engine::ui::Image* fade = pm->commonUI->fade.Get();
    EXPECT_TRUE(fade->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    EXPECT_FLOAT_EQ(pm->commonUI->toast->anchoredPosition.y, CommonUI::kToastHidden);
    Step(0.1);
    EXPECT_GT(fade->color.a, 0);
    EXPECT_LT(fade->color.a, 0.5f);  // out-cubic: most of the way after 0.1 of 0.25 s
    Step(0.2);
    EXPECT_FALSE(fade->gameObject->activeInHierarchy());
}

TEST_F(CommonUITest, IsTouchSwitchesEveryButtonOffAndOn) {
    engine::Scene& s = *run->ActiveScene();
    engine::GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    int clicks = 0;
    engine::Button* b =
        FrameTemplates::AddButtonBase(s, canvas, "btnTest", {{0.5f, 0.5f}, {0, 0}, {400, 200}},
                                      {1, 1, 1, 1}, "", "Go", [&] { ++clicks; });
    Frames(1);
    engine::Vector2 at = b->gameObject->GetComponent<engine::RectTransform>()->ScreenCenter();
    auto click = [&] {
        Press(at);
        Release(at);
        Frames(1);
    };
    PlayManager* pm = PlayManager::Existing();
    pm->IsTouch(false);
    click();
    EXPECT_EQ(clicks, 0);
    pm->IsTouch(true);
    click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
