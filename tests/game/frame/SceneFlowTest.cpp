// Scene loads through PlayManager, the camera-flash sounds, and the start-up scenes.
#include <map>

#include "CtrTitle.h"
#include "Data.h"
#include "FrameFixture.h"
#include "GameObject.h"
#include "Image.h"
#include "SceneManager.h"
#include "SoundList.h"

namespace {

// Counts how often each test scene was built.
std::map<std::string, int>& Builds() {
    static std::map<std::string, int> builds;
    return builds;
}

class SceneFlowTest : public FrameFixture {
protected:
    SceneFlowTest() {
        for (const char* name : {"FrameTest_A", "FrameTest_B"})
            engine::SceneManager::Register(name, [name](engine::Scene&) { ++Builds()[name]; });
        Builds().clear();
        pm = PlayManager::Instance();
    }
    bool LoadDone() {
        return StepUntil([this] { return !pm->isLoadScene; }, 2);
    }
    int Flashes(size_t from = 0) const {
        return CountSounds("sound_gameover_sfx_cameraflash", from);
    }

    PlayManager* pm = nullptr;
};

TEST_F(SceneFlowTest, ASecondLoadInTheSameFrameIsDroppedAndTheFirstTargetWins) {
    ASSERT_NE(pm, nullptr);
    pm->LoadScene("FrameTest_A");
    pm->LoadScene("FrameTest_A");
    pm->LoadScene("FrameTest_B");
    ASSERT_TRUE(LoadDone());
    Step(0.5);
    EXPECT_EQ(Builds()["FrameTest_A"], 1);
    EXPECT_EQ(Builds()["FrameTest_B"], 0);
    EXPECT_EQ(SceneName(), "FrameTest_A");
    // Once it is done the next load goes through, and the shared UI came along.
    pm->LoadScene("FrameTest_B");
    ASSERT_TRUE(LoadDone());
    EXPECT_EQ(SceneName(), "FrameTest_B");
    ASSERT_TRUE(pm->commonUI);
    EXPECT_TRUE(pm->commonUI->gameObject->activeInHierarchy());
}

TEST_F(SceneFlowTest, ALoadUndoesAPauseAtOnceAndAgainWhenItEnds) {
    engine::Time::SetTimeScale(0);
    pm->LoadScene("FrameTest_A");
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    Frames(1);
    engine::Time::SetTimeScale(0);  // paused again while the scene loads
    ASSERT_TRUE(LoadDone());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(SceneFlowTest, TheEndOfEveryLoadSwitchesUiInputBackOn) {
    pm->IsTouch(false);
    ASSERT_TRUE(pm->commonUI);
    EXPECT_FALSE(pm->commonUI->eventSystem->activeSelf());
    pm->LoadScene("FrameTest_A");
    ASSERT_TRUE(LoadDone());
    EXPECT_TRUE(pm->commonUI->eventSystem->activeSelf());
}

TEST_F(SceneFlowTest, TheCameraFlashLoopStopsWhenTheNextSceneHasLoaded) {
    pm->CameraSoundLoop();
    Step(2);
    // At most 0.3 s between flashes.
    EXPECT_GE(Flashes(), 7);
    pm->LoadScene("FrameTest_A");
    ASSERT_TRUE(LoadDone());
    int atLoad = Flashes();
    EXPECT_FALSE(pm->isCameraSound);
    EXPECT_FALSE(pm->cameraLoop);
    Step(3);
    EXPECT_EQ(Flashes(), atLoad);
}

TEST_F(SceneFlowTest, CameraSoundPlaysFiveFlashesAFewTenthsApart) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::InitState(seed);
        size_t from = Mark();
        pm->CameraSound();
        Step(3);
        ASSERT_EQ(Flashes(from), 5) << "seed " << seed;
        const auto& r = audio.Records();
        for (size_t i = from + 1; i < r.size(); ++i) {
            double gap = r[i].time - r[i - 1].time;
            EXPECT_GE(gap, 0.1 - 1 / 60.0);
            EXPECT_LE(gap, 0.3 + 1 / 60.0);
        }
    }
}

// The splash from its first frame: logo in and out, the shared UI made under its cover, which
// lifts at once, and the home scene about 3.2 s after the start.
// No service exists before the splash asks for one.
class SplashTest : public FrameFixture {};

TEST_F(SplashTest, FadesTheLogoThenMakesTheSharedUiAndGoesHomeAfterAboutThreePointTwoSeconds) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(Data::scene_splash));
    engine::GameObject* logoObject = run->Find("logo");
    ASSERT_NE(logoObject, nullptr);
    auto* logo = logoObject->GetComponent<engine::ui::Image>();
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(logo->color.a, 0);

    Step(0.1);
    EXPECT_GT(logo->color.a, 0.2f);
    EXPECT_LT(logo->color.a, 1);
    Step(0.2);
    EXPECT_FLOAT_EQ(logo->color.a, 1);
    Step(1.7);  // 2.0 s
    EXPECT_FLOAT_EQ(logo->color.a, 1);
    EXPECT_EQ(PlayManager::Existing(), nullptr);

    ASSERT_TRUE(StepUntil([] { return PlayManager::Existing() != nullptr; }, 0.5));
    double made = engine::Time::timeAsDouble();
    EXPECT_NEAR(made, 2.2, 0.04);
    EXPECT_FLOAT_EQ(logo->color.a, 0);
    PlayManager* pm = PlayManager::Existing();
    EXPECT_TRUE(pm->isFade);
    ASSERT_TRUE(pm->commonUI);
    engine::ui::Image* fade = pm->commonUI->fade.Get();
    ASSERT_NE(fade, nullptr);

    // Frame by frame from the making of the shared UI: the cover lifts over 0.25 s at once, is
    // gone by 2.5 s, and nothing covers the screen again while the home scene loads.
    EXPECT_TRUE(fade->gameObject->activeInHierarchy());
    EXPECT_FLOAT_EQ(fade->color.a, 1);
    double homeAt = -1, goneAt = -1;
    while (engine::Time::timeAsDouble() < 4.5) {
        double now = engine::Time::timeAsDouble();
        bool shown = fade->gameObject->activeInHierarchy();
        if (!shown && goneAt < 0) goneAt = now;
        if (goneAt >= 0) {
            ASSERT_FALSE(shown) << "the cover came back at " << now << " s";
        }
        if (SceneName() == Data::scene_home && homeAt < 0) homeAt = now;
        Frames(1);
    }
    ASSERT_GE(goneAt, 0) << "the cover never lifted";
    EXPECT_LE(goneAt, 2.5);
    EXPECT_GE(goneAt, made + 0.25);
    ASSERT_GE(homeAt, 0) << "the home scene never came";
    EXPECT_GE(homeAt, 3.2);
    EXPECT_LE(homeAt, 3.3);
    EXPECT_FLOAT_EQ(fade->color.a, 0);
}

TEST_F(SceneFlowTest, TheTitleSpinsWhileItChecksTheLoginThenGoesHome) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(Data::scene_title));
    auto* title = engine::FindObjectOfType<CtrTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(pm->currentBase(), title);
    LoadingAnim* anim = title->loadingAnim.Get();
    ASSERT_NE(anim, nullptr);
    Step(0.5);
    EXPECT_FLOAT_EQ(anim->canvasGroupLoading->alpha, 1);
    EXPECT_NEAR(anim->loading->transform.localRotation, -180, 2);
    EXPECT_EQ(SceneName(), Data::scene_title);
    ASSERT_TRUE(StepUntil([this] { return SceneName() == Data::scene_home; }, 2));
    EXPECT_NEAR(engine::Time::timeAsDouble(), 2.0, 0.1);
}

}  // namespace
