// The frame's widgets and bases: volume bar, pressable button, spinner, loading indicator,
// panels and the exit popup, driven through the pointer and the back key.
#include "FrameFixture.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "core/Scene.h"
#include "frame/Data.h"
#include "frame/FrameTemplates.h"
#include "frame/PopupExit.h"
#include "frame/RotateObject.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "tween/TweenManager.h"
#include "ui/CanvasGroup.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// Gives each test a PlayManager and an empty canvas in the active scene, on which the widgets are
// built and then worked through simulated input.
class WidgetsTest : public FrameFixture {
protected:
    WidgetsTest() {
        pm = PlayManager::Instance();
        canvas = UiBuild::MakeCanvas(*run->ActiveScene(), "Canvas", 0);
    }
    engine::Scene& S() { return *run->ActiveScene(); }
    static Vector2 Center(GameObject* go) {
        return go->GetComponent<engine::RectTransform>()->ScreenCenter();
    }
    // The closing frame lets the click take effect before the caller checks anything.
    void Click(Vector2 at) {
        Press(at);
        Release(at);
        Frames(1);
    }
    PlayManager* pm = nullptr;
    GameObject* canvas = nullptr;
};

// Runs the same drag on both bars and checks everything it should reach: the stored key, the icon,
// the callback and the audio source. The other volume's key must stay as it was.
TEST_F(WidgetsTest, DraggingAVolumeBarToItsLeftEndStoresZeroAndShowsMuted) {
    struct Case {
        SliderType type;
        const char* key;
        const char* other;
    } cases[] = {{SliderType::Effect, "VolumeEffect", "VolumeMusic"},
                 {SliderType::Music, "VolumeMusic", "VolumeEffect"}};
    SoundManager* sm = SoundManager::Instance();
    for (const Case& c : cases) {
        // Stored before the bar is built, because the bar takes its starting value from the
        // preferences. The two numbers differ, so a bar that read the wrong key would show 0.6.
        engine::PlayerPrefs::SetFloat(c.key, 0.8f);
        engine::PlayerPrefs::SetFloat(c.other, 0.6f);
        // Bar at x 240..840 of the 1080-pixel screen.
        AudioBar* bar = FrameTemplates::AddAudioBar(S(), canvas, std::string("bar") + c.key,
                                                    {{0.5f, 0.5f}, {0, 0}, {600, 60}}, c.type);
        std::vector<bool> told;
        bar->onSoundOnOff = [&](bool on) { told.push_back(on); };
        Frames(1);
        EXPECT_FLOAT_EQ(bar->slider->value, 0.8f);
        EXPECT_FALSE(bar->iconMude->activeSelf());
        EXPECT_EQ(bar->audioIcon->color, bar->colorOn);

        size_t from = Mark();
        Vector2 at = Center(bar->gameObject);
        Press(at);
        Frames(1);
        // The bar's centre is x 540, so the pointer ends at 40, which is 200 pixels left of the
        // bar's end at 240. The value must stop at 0 and not go below it.
        Move({at.x - 500, at.y});  // past the left end
        Frames(1);
        EXPECT_TRUE(Sounds(from).empty()) << "the release sound plays only on release";
        Release({at.x - 500, at.y});
        Frames(1);

        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(c.key, -1), 0);
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(c.other, -1), 0.6f);
        EXPECT_FLOAT_EQ(bar->Value(), 0);
        EXPECT_TRUE(bar->iconMude->activeSelf());
        EXPECT_EQ(bar->audioIcon->color, bar->colorMute);
        // The callback may run several times during the drag; only its last word, sound off,
        // matters.
        ASSERT_FALSE(told.empty());
        EXPECT_FALSE(told.back());
        engine::AudioSource* applied =
            c.type == SliderType::Music ? sm->activeBGM : sm->activeEffect;
        EXPECT_FLOAT_EQ(applied->volume(), 0);
        EXPECT_EQ(Sounds(from), (std::vector<std::string>{SoundList::sound_common_btn_in}));
        // Both bars use the same place on the canvas, so the first has to be gone before the
        // second is pressed.
        engine::Destroy(bar->gameObject);
        Frames(1);
    }
}

// The knob stands half past the track at either end; all of it takes a press, and a drag from
// there moves the value.
TEST_F(WidgetsTest, TheWholeKnobOfAVolumeBarTakesAPress) {
    struct Case {
        float volume, side;  // where the knob stands; which way is past the track's end
    } cases[] = {{1.f, 1.f}, {0.f, -1.f}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetFloat("VolumeEffect", c.volume);
        // Bar at x 240..840, 60 high: its knob is 84 across.
        AudioBar* bar = FrameTemplates::AddAudioBar(
            S(), canvas, "bar", {{0.5f, 0.5f}, {0, 0}, {600, 60}}, SliderType::Effect);
        Frames(1);
        // The track ends 300 pixels from the centre, and the knob reaches 42 beyond that. Pressing
        // 38 beyond, at x 878 or 202, hits the knob 4 pixels inside its rim but well outside the
        // track. Dragging to 540 then means half volume from either end.
        Vector2 knob{540 + c.side * 300 + c.side * 38, 960};
        Press(knob);
        Frames(1);
        Move({540, 960});
        Frames(1);
        Release({540, 960});
        Frames(1);
        EXPECT_NEAR(bar->Value(), 0.5f, 0.01f) << "from " << c.volume;
        engine::Destroy(bar->gameObject);
        Frames(1);
    }
}

// The time scale is 0 throughout, so both the shrinking and the springing back must run on
// unscaled time for a button to respond in a paused game.
TEST_F(WidgetsTest, AButtonShrinksWhilePressedAndSpringsBackOnRealTime) {
    engine::Time::SetTimeScale(0);
    int clicks = 0;
    ButtonBase* b =
        FrameTemplates::AddButtonBase(S(), canvas, "btnGo", {{0.5f, 0.5f}, {0, 0}, {400, 200}},
                                      {1, 1, 1, 1}, "play", "Go", [&] { ++clicks; });
    Frames(1);
    EXPECT_EQ(b->target.Get(), b->gameObject);
    Vector2 at = Center(b->gameObject);
    Press(at);
    Step(0.1);
    EXPECT_FLOAT_EQ(b->gameObject->transform.localScale.x, 0.95f);
    EXPECT_EQ(b->targetGraphic->stateTint, engine::Color{});  // no tint: the scale is the look
    // Holding the button is not yet a click; the count goes up only after the release below.
    EXPECT_EQ(clicks, 0);
    Release(at);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    Step(0.4);
    EXPECT_FLOAT_EQ(b->gameObject->transform.localScale.x, 1);
}

// The first child is scaled only when isOtherTarget is set and a child exists. Without a child the
// button falls back to its own object, as the third row shows.
TEST_F(WidgetsTest, AButtonWithAnotherTargetScalesItsFirstChild) {
    struct Case {
        bool isOtherTarget, hasChild, scalesChild;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        engine::Engine::Get().BeginBuild();
        GameObject* go = UiBuild::Node(S(), canvas, "btn", {{0.5f, 0.5f}, {0, 0}, {300, 300}});
        UiBuild::AddImage(go, nullptr, {1, 1, 1, 1});
        GameObject* child = c.hasChild
                                ? UiBuild::Node(S(), go, "face", {{0.5f, 0.5f}, {0, 0}, {300, 300}})
                                : nullptr;
        auto* b = go->AddComponent<ButtonBase>();
        // The flag is set after AddComponent but before EndBuild, and the target is checked with
        // no frame in between. The button must therefore choose its target late enough to see the
        // flag.
        b->isOtherTarget = c.isOtherTarget;
        engine::Engine::Get().EndBuild();
        GameObject* expected = c.scalesChild ? child : go;
        EXPECT_EQ(b->target.Get(), expected);
        b->OnPress();
        Step(0.1);
        EXPECT_FLOAT_EQ(expected->transform.localScale.x, 0.95f);
        // A child's local scale stays 1 when its parent shrinks, so this tells the parent's
        // scaling from the child's own.
        if (child && !c.scalesChild) {
            EXPECT_FLOAT_EQ(child->transform.localScale.x, 1);
        }
        engine::Destroy(go);
        Frames(1);
    }
}

// The angle grows for a left turn and falls for a right turn. At 2 s a turn, 0.5 s is 90 degrees,
// and 2 s more must lead back to the same angle.
TEST_F(WidgetsTest, ASpinnerTurnsAWholeTurnPerPeriodAndRestartsUprightWhenShownAgain) {
    for (bool isRight : {false, true}) {
        engine::Engine::Get().BeginBuild();
        GameObject* go = S().CreateGameObject("spinner");
        auto* r = go->AddComponent<RotateObject>();
        r->isRight = isRight;
        engine::Engine::Get().EndBuild();
        float sign = isRight ? -1.f : 1.f;
        Step(0.5);  // a quarter of the default 2 s
        EXPECT_NEAR(go->transform.localRotation, sign * 90, 0.5f);
        Step(2.0);  // and round once more
        EXPECT_NEAR(go->transform.localRotation, sign * 90, 0.5f);
        // Hiding and showing starts again from 0 instead of going on from 90. The tween count of 1
        // shows that the old turn was dropped and not left running beside the new one.
        go->SetActive(false);
        go->SetActive(true);
        EXPECT_FLOAT_EQ(go->transform.localRotation, 0);
        EXPECT_EQ(engine::TweenManager::Instance()->CountOf(go), 1);
        Step(1.0);
        EXPECT_NEAR(go->transform.localRotation, sign * 180, 0.5f);
        engine::Destroy(go);
        Frames(1);
    }
}

TEST_F(WidgetsTest, TheLoadingIndicatorRunsOnRealTimeAndHidesAfterItsFadeOut) {
    engine::Time::SetTimeScale(0);
    LoadingAnim* anim = FrameTemplates::AddLoading(S(), canvas, "loadingAnim",
                                                   {{0.5f, 0.5f}, {0, 0}, {150, 150}}, 0.4f);
    engine::CanvasGroup* group = anim->canvasGroupLoading.Get();
    GameObject* spinner = anim->loading.Get();
    Frames(1);
    EXPECT_FALSE(group->gameObject->activeSelf());
    // The indicator turns once a second, so 0.25 s is -90 degrees. If the second call added
    // another turn, two tweens would be driving the same rotation.
    anim->SetLoading(true);
    anim->SetLoading(true);  // asked twice: still one turn a second
    EXPECT_TRUE(group->gameObject->activeSelf());
    Step(0.25);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_NEAR(spinner->transform.localRotation, -90, 0.5f);
    Step(1.0);
    EXPECT_NEAR(spinner->transform.localRotation, -90, 0.5f);
    anim->SetLoading(false);
    // The fade-out is still under way after 0.1 s and done by 0.15 s. The object has to stay
    // active until then, or the fade would be cut off.
    Step(0.1);
    EXPECT_GT(group->alpha, 0);
    EXPECT_TRUE(group->gameObject->activeSelf());
    Step(0.05);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->gameObject->activeSelf());
    // The turning must end as well, or a tween would keep running on a hidden spinner.
    EXPECT_EQ(engine::TweenManager::Instance()->CountOf(spinner), 0);
}

// A panel that counts the closes that reach it, as a derived panel's own Close would.
class CountingPanel : public PanelBase {
public:
    // Counts calls, including those made on a panel that is already closed, and leaves the
    // decision whether to do anything to the base class.
    void Close() override {
        ++closes;
        PanelBase::Close();
    }
    int closes = 0;
};

// Opening twice and closing twice must give one sound and one hook call each, so isOpen has to
// guard both ways. The panel also registers itself with PlayManager while it is open.
TEST_F(WidgetsTest, APanelOpensAndClosesOnceEachThroughTheHomeScreensHook) {
    engine::Engine::Get().BeginBuild();
    GameObject* go = UiBuild::Stretch(S(), canvas, "PanelTest");
    engine::CanvasGroup* group = go->AddComponent<engine::CanvasGroup>();
    auto* panel = go->AddComponent<CountingPanel>();
    panel->canvasGroup = group;
    engine::Engine::Get().EndBuild();
    // Puts the panel into its closed look, invisible and slightly shrunk, which is where the
    // opening starts from.
    panel->UIReset();
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 0.95f);
    std::vector<std::pair<bool, PanelBase*>> asked;
    // With this hook set, a panel reports its changes to the home screen: false hides the home
    // interface on opening, true brings it back on closing.
    PanelBase::setHomeUI = [&](bool showHome, PanelBase* p) { asked.push_back({showHome, p}); };
    Frames(1);

    size_t from = Mark();
    panel->Open();
    panel->Open();
    EXPECT_TRUE(panel->isOpen);
    EXPECT_EQ(pm->panelBase.Get(), panel);
    panel->Close();
    panel->Close();
    EXPECT_FALSE(panel->isOpen);
    EXPECT_FALSE(pm->panelBase);
    EXPECT_EQ(Sounds(from), (std::vector<std::string>{SoundList::sound_common_btn_in,
                                                      SoundList::sound_common_btn_close}));
    EXPECT_EQ(asked, (std::vector<std::pair<bool, PanelBase*>>{{false, panel}, {true, panel}}));

    // The back key goes through the derived Close; on a closed panel it changes nothing.
    panel->Open();
    // The two Close calls above were both counted, so the check compares with the present number
    // and not with a fixed one.
    int before = panel->closes;
    from = Mark();
    BackKey();
    EXPECT_EQ(CountLog("CloseBackey"), 1);
    EXPECT_EQ(panel->closes, before + 1);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_EQ(Sounds(from), (std::vector<std::string>{SoundList::sound_common_btn_close}));
    from = Mark();
    BackKey();
    EXPECT_TRUE(Sounds(from).empty());
}

// With no hook set the panel animates its own group and scale, reaching either end within 0.25 s.
TEST_F(WidgetsTest, WithoutAHomeScreenAPanelFadesItsOwnGroup) {
    engine::Engine::Get().BeginBuild();
    GameObject* go = UiBuild::Stretch(S(), canvas, "PanelTest");
    auto* panel = go->AddComponent<PanelBase>();
    panel->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    engine::Engine::Get().EndBuild();
    panel->UIReset();
    panel->Open();
    Step(0.25);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(go->transform.localScale.x, 1);
    panel->Close();
    Step(0.25);
    EXPECT_FLOAT_EQ(panel->canvasGroup->alpha, 0);
    // An invisible group that still blocked raycasts would swallow the presses meant for what lies
    // behind it.
    EXPECT_FALSE(panel->canvasGroup->blocksRaycasts);
}

class PopupExitTest : public WidgetsTest {
protected:
    // A missing template leaves popup empty instead of crashing here, and the tests then report
    // it.
    PopupExitTest() {
        const engine::Template* t = engine::Resources::LoadTemplate("Popup/Popup_Exit");
        GameObject* go = t ? engine::Instantiate(t) : nullptr;
        popup = go ? go->GetComponent<PopupExit>() : nullptr;
    }
    // Turns empty when the popup is destroyed, which lets a test see that it has closed.
    engine::Ref<PopupExit> popup;
};

TEST_F(PopupExitTest, PopsInAndQuitsOnceOnOkay) {
    ASSERT_TRUE(popup);
    Frames(1);
    EXPECT_TRUE(pm->isPopupOn);
    Step(0.15);
    EXPECT_FLOAT_EQ(popup->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(popup->popup->transform.localScale.x, 1);
    EXPECT_FALSE(run->QuitRequested());
    // The place is looked up once, so the second click lands on the same spot whatever the first
    // one did to the button. Two clicks must still log a single quit.
    Vector2 okay = Center(run->Find("btnOkay"));
    Click(okay);
    Click(okay);
    EXPECT_TRUE(run->QuitRequested());
    EXPECT_TRUE(popup->isQuit);
    EXPECT_EQ(CountLog("Quit"), 1);
}

TEST_F(PopupExitTest, TheBackKeyOrCancelClosesItAtOnce) {
    for (bool byKey : {true, false}) {
        // The first round uses the popup made by the constructor. Closing it empties the
        // reference, so the second round makes a new one for the Cancel button.
        if (!popup)
            popup = engine::Instantiate(engine::Resources::LoadTemplate("Popup/Popup_Exit"))
                        ->GetComponent<PopupExit>();
        // Gives the popup time to finish popping in, so the button stands at its final place and
        // size when it is clicked.
        Step(0.2);
        ASSERT_TRUE(pm->isPopupOn);
        if (byKey)
            BackKey();
        else
            Click(Center(run->Find("btnCancel")));
        EXPECT_FALSE(pm->isPopupOn);
        EXPECT_FALSE(popup);
        EXPECT_EQ(run->Find("Popup_Exit(Clone)"), nullptr);
        // Both ways out only dismiss the popup; neither may count as a wish to quit.
        EXPECT_FALSE(run->QuitRequested());
    }
}

}  // namespace
