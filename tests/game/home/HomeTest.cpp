// The home screen: set-up, the info box, the start panel, the panel switch, the settings sheet,
// the links and the back key.
#include <cstdint>

#include "../ScreenFixture.h"
#include "AdsStandIn.h"
#include "CanvasGroup.h"
#include "CoinGem.h"
#include "CtrHome.h"
#include "GameData.h"
#include "GameSettings.h"
#include "Input.h"
#include "InputField.h"
#include "LinkOpener.h"
#include "Log.h"
#include "MyInfo.h"
#include "PanelStart.h"

namespace {

// Loads the home scene, drives it with taps, keys and stepped time, then reads the live objects,
// the stored data and the recorded toasts, sounds and links. Saved values go in before the scene
// loads, so that set-up meets them. Home() brings a test past the account popup, while tests about
// what comes before that point open a scene themselves. Panels and fades run on game time, so a
// Step stands between a tap and a check of the finished alpha, scale or position.
class HomeTest : public ScreenFixture {
protected:
    // Nobody is logged in in these tests: the account popup opens and the player leaves it to
    // play as a guest.
    void Home() {
        Open("2_Home");
        // A failed ASSERT returns from Home() alone, and the calling test then runs on.
        ASSERT_TRUE(Tap("exit"));
        Step(0.5);  // the set-up's frame and the home screen's 0.25 s fade-in
    }
    // Looked up afresh at each call, because the table tests load the scene again for each row and
    // a kept pointer would belong to the earlier load. The helpers below dereference the result
    // unchecked, so the home scene must be loaded.
    CtrHome* home() const { return engine::FindObjectOfType<CtrHome>(); }
    PanelStart* start() const { return home()->panelStart.Get(); }
    float HomeAlpha() const { return home()->canvasGroupHome->alpha; }
    // The start panel's line for a saved game: its captions and the grouped figures.
    static std::string Shown(const char* turn, const char* score) {
        // The figures come in as finished text, grouping commas included, so the expected line
        // does not lean on the game's own number formatting.
        return std::string(PanelStart::kCaptionOpen) + "TURN" + PanelStart::kCaptionClose + turn +
               "   " + PanelStart::kCaptionOpen + "SCORE" + PanelStart::kCaptionClose + score;
    }
    // Both halves are needed: an active group may still be fading in, and an inactive one may keep
    // an alpha of 1. The exact comparison holds once the fade has ended.
    bool HomeShown() const {
        return home()->canvasGroupHome->gameObject->activeSelf() && HomeAlpha() == 1;
    }
};

TEST_F(HomeTest, SetUpShowsTheInfoBoxAndTheWalletAfterAHiddenFirstFrame) {
    GameData::Coin(2500);
    GameData::PlayerLevel(3);
    GameData::PlayerExp(7501.5f);  // half of level 3's 15003
    GameData::Watch(1800);
    ASSERT_TRUE(engine::SceneManager::LoadScene("2_Home"));
    // A single frame, because a longer step could let the fade-in start and hide a flash of the
    // screen.
    Frames(1);
    EXPECT_EQ(HomeAlpha(), 0) << "nothing of the home screen in the first frame";
    ASSERT_TRUE(Tap("exit"));
    Step(0.5);
    EXPECT_TRUE(HomeShown());
    MyInfo* info = home()->_MyInfo.Get();
    EXPECT_EQ(info->textName->text, "Guest");
    EXPECT_EQ(info->textLv->text, "3");
    EXPECT_NEAR(info->slider->value, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(info->canvasGroup->alpha, 1);
    CoinGem* wallet = CoinGem::Shared();
    EXPECT_TRUE(wallet->gameObject->activeSelf());
    EXPECT_EQ(wallet->textCoin->text, "2,500");
}

// The wallet belongs to the home screen: it never shows alone over the emptied splash, nor over
// the account popup a guest meets, and comes with the home screen.
TEST_F(HomeTest, TheWalletWaitsForTheHomeScreenToShowIt) {
    // Starting at the splash lets the wallet be watched across the change of scene. The pointer is
    // taken once and used in both scenes, so the test also relies on the shared wallet outliving
    // the splash.
    Open("0_Splash");
    CoinGem* wallet = CoinGem::Shared();
    ASSERT_NE(wallet, nullptr);
    // The check sits inside the condition, so it runs at each poll on the way and not just on
    // arrival. It has to be an EXPECT: an ASSERT returns void, which a lambda returning bool
    // cannot do.
    ASSERT_TRUE(StepUntil(
        [&] {
            EXPECT_FALSE(wallet->gameObject->activeSelf())
                << "shown in " << SceneName() << " at " << engine::Time::time() << " s";
            return SceneName() == "2_Home";
        },
        5));
    // Gives a wallet that wrongly follows the scene change time to appear before the popup is
    // dismissed.
    Step(0.5);
    EXPECT_FALSE(wallet->gameObject->activeSelf()) << "behind the account popup";
    ASSERT_TRUE(Tap("exit"));
    Step(0.5);
    EXPECT_TRUE(wallet->gameObject->activeSelf());
}

// Typing on the register form: a click lands in the field drawn under it, also right after the
// nickname field was used, and the keys move through the form as in any desktop form.
TEST_F(HomeTest, TheRegisterFormTakesClicksWhereItDrawsAndTabMovesTheFocus) {
    // Home() would dismiss the account popup, and the way to the register form is tapped while
    // that popup is up.
    Open("2_Home");
    ASSERT_TRUE(Tap("GotoRigester"));
    Step(0.3);
    auto field = [this](const char* name) {
        return Find(name)->GetComponent<engine::InputField>();
    };
    auto centre = [this](const char* name) {
        return Find(name)->GetComponent<engine::RectTransform>()->ScreenCenter();
    };
    // Press and release are queued for the same frame, so no key stays down for the next call.
    auto key = [this](const std::string& k) {
        engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, k});
        engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, k});
        Frames(1);
    };
    // The text names no field: it goes wherever the focus is, which is what the checks on the
    // fields' contents rely on.
    auto type = [this](const std::string& t) {
        engine::Input::Queue({engine::PointerAction::Kind::Text, {}, t});
        Frames(1);
    };
    // Taken before the nickname field has the focus. The later click uses this old position, so a
    // form that shifts while typing would make it miss.
    engine::Vector2 password = centre("passwordregestry");
    ASSERT_TRUE(Tap("textNickInput"));
    type("mira");
    Step(0.5);
    EXPECT_EQ(centre("passwordregestry"), password) << "the form stays where it was drawn";
    // A raw press at a screen position, not a Tap by name, leaves it to the hit test to choose the
    // field.
    engine::Input::Queue({engine::PointerAction::Kind::Down, password, ""});
    Frames(1);
    engine::Input::Queue({engine::PointerAction::Kind::Up, password, ""});
    Frames(1);
    ASSERT_TRUE(field("passwordregestry")->isFocused());
    type("secret12");
    EXPECT_EQ(field("passwordregestry")->text, "secret12");
    EXPECT_EQ(field("passwordregestry1")->text, "");
    EXPECT_EQ(field("textNickInput")->text, "mira");

    key("Tab");
    EXPECT_TRUE(field("passwordregestry1")->isFocused());
    type("secret13");
    // Shift stays down over both Tabs, so the focus steps back from passwordregestry1 to
    // passwordregestry and then to textNickInput.
    engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, "Left Shift"});
    key("Tab");
    key("Tab");
    engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, "Left Shift"});
    EXPECT_TRUE(field("textNickInput")->isFocused()) << "two fields back";
    // Return sends the form, which refuses the two different passwords.
    key("Return");
    EXPECT_EQ(Toasts("<color=#404252>Passwords do not match </color>"), 1);
}

TEST_F(HomeTest, ATapOnTheStarsSaysWhatTheyAreFor) {
    GameData::Watch(1900);
    Home();
    ASSERT_TRUE(Tap("btnStars"));
    EXPECT_EQ(Toasts("A star for every 900 videos watched (1,900 so far)"), 1);
    EXPECT_EQ(Find("Popup_InputName(Clone)"), nullptr) << "not the box's own tap";
}

TEST_F(HomeTest, StarsLightOnePerNineHundredVideos) {
    // The rows sit on both sides of each step: a star lights one video past a multiple of 900, so
    // 1800 gives one and 1801 gives two. The huge count shows that the number stops at five.
    struct Case {
        int watch, lit;
    } cases[] = {{0, 0}, {900, 0}, {901, 1}, {1800, 1}, {1801, 2}, {999'999'999, 5}};
    for (const Case& c : cases) {
        GameData::Watch(c.watch);
        GameData::NickName("mira");
        // The count and the name are stored first and the scene is loaded again, so the box is
        // filled anew for this row.
        Home();
        MyInfo* info = home()->_MyInfo.Get();
        EXPECT_EQ(info->textName->text, "mira");
        int lit = 0;
        for (auto& star : info->Stars) lit += star->activeSelf() ? 1 : 0;
        EXPECT_EQ(lit, c.lit) << c.watch;
    }
}

// The halving is saved when the panel opens, even if the player just closes it: 120 turns and
// 3,000 points show as 60 and 1,500, then as 30 and 750. The third tap finds 30 stored and no
// longer offers to resume.
TEST_F(HomeTest, TheStartPanelHalvesTheSavedGameOnEveryOpening) {
    // With no video ever ready, the tap on btnReplay further down takes the refusal path.
    engine::AdsStandIn::Get().Configure(engine::AdsMode::Never, 1);
    GameData::Turn(120);
    GameData::Score(3000);
    Home();
    ASSERT_TRUE(Tap("btnPlay"));
    Step(0.3);
    EXPECT_TRUE(start()->gameObject->activeSelf());
    EXPECT_EQ(start()->textTurnScore->text, Shown("60", "1,500"));
    EXPECT_FLOAT_EQ(start()->canvasGroup->alpha, 1);
    EXPECT_FLOAT_EQ(home()->canvasGroupHome->transform().localScale.x, 0.9f) << "shrunk behind it";
    ASSERT_TRUE(Tap("btnClose"));
    Step(0.4);
    EXPECT_FALSE(start()->gameObject->activeSelf());
    EXPECT_FLOAT_EQ(home()->canvasGroupHome->transform().localScale.x, 1);

    ASSERT_TRUE(Tap("btnPlay"));
    Step(0.3);
    EXPECT_EQ(start()->textTurnScore->text, Shown("30", "750"));
    // A video that is not ready leaves the panel open and usable.
    ASSERT_TRUE(Tap("btnReplay"));
    EXPECT_FALSE(start()->isClick);
    EXPECT_EQ(Toasts("Rewarded video is not ready at the moment! Please try again later!"), 1);
    ASSERT_TRUE(Tap("btnClose"));
    Step(0.4);

    // Turn 30 is too short to offer: Play starts a new game at once.
    size_t mark = Mark();
    ASSERT_TRUE(Tap("btnPlay"));
    // Checked with no step after the tap, so the panel may not open even for a moment.
    EXPECT_FALSE(start()->gameObject->activeSelf());
    EXPECT_EQ(CountSounds("sound_home_btn_start", mark), 1);
    ASSERT_TRUE(StepUntil([this] { return SceneName() == "3_Play"; }, 2));
    EXPECT_FALSE(pm->isSaveGameStart);
}

TEST_F(HomeTest, ABadSavedTurnNeverOffersAResumeItCannotShow) {
    struct Case {
        int stored;
        bool opens;
        std::string shown;
    } cases[] = {
        {49, false, ""},
        {-5, false, ""},
        {INT32_MIN, false, ""},
        // Beyond the turns a game can reach: read as the last of them, 9,999, halved.
        {INT32_MAX, true, Shown("4,999", "0")},
    };
    for (const Case& c : cases) {
        // Written by key, past GameData's setters, so the game has to cope with the raw number
        // when it reads it.
        engine::PlayerPrefs::SetInt("Save_Turn", c.stored);
        // A negative score counts as zero: the panel shows 0, not half of -7.
        engine::PlayerPrefs::SetInt("Save_Score", -7);
        Home();
        ASSERT_TRUE(Tap("btnPlay"));
        // No step comes first: whether the panel opens is decided within the tap.
        EXPECT_EQ(start()->gameObject->activeSelf(), c.opens) << c.stored;
        if (c.opens) {
            EXPECT_EQ(start()->textTurnScore->text, c.shown);
        } else {
            // Waiting for the play scene also finishes the change of scene before the next row
            // loads the home screen.
            ASSERT_TRUE(StepUntil([this] { return SceneName() == "3_Play"; }, 2)) << c.stored;
        }
    }
}

TEST_F(HomeTest, TheBackKeyOffersToQuitUnlessAPanelOrPopupTakesIt) {
    struct Case {
        const char* what;
        const char* open;  // tapped first, if anything
        bool popup;
    } cases[] = {
        {"home screen", nullptr, true},        {"settings sheet open", "btnSettings", true},
        {"start panel open", "btnPlay", true}, {"profile panel open", "btnMyPage", false},
        {"shop panel open", "btnShop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for each row, since opening the start panel halves it. At 200, btnPlay opens
        // the panel and does not start a game at once.
        GameData::Turn(200);
        Home();
        if (c.open) {
            ASSERT_TRUE(Tap(c.open));
        }
        // Lets the sheet or panel finish opening, so the key meets it at rest.
        Step(0.6);
        BackKey();
        Frames(1);
        EXPECT_EQ(ExitPopupShown(), c.popup);
        if (c.popup) {
            // The back key again closes the popup, and brings no second one.
            BackKey();
            Frames(1);
            EXPECT_FALSE(ExitPopupShown());
            EXPECT_FALSE(pm->isPopupOn);
        } else {
            Step(0.6);
            EXPECT_EQ(pm->panelBase.Get(), nullptr) << "the panel closed itself";
            EXPECT_TRUE(HomeShown());
        }
    }
}

TEST_F(HomeTest, PanelsSwapWithTheHomeScreenAndHideTheWalletWhereBalancesDoNotMatter) {
    struct Case {
        const char* button;
        const char* panel;
        bool walletShown;
    } cases[] = {
        {"btnMyPage", "panelMyPage", false},
        {"btnRanking", "panelRanking", false},
        {"btnBall", "panelBallSkin", true},
        {"btnShop", "panelShop", true},
    };
    // The scene is loaded once for all rows, so a row depends on the one before having closed its
    // panel and brought the home screen back.
    Home();
    CoinGem* wallet = CoinGem::Shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(Tap(c.button));
        Step(0.6);
        engine::GameObject* panel = Find(c.panel);
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->GetComponent<engine::CanvasGroup>()->alpha, 1);
        EXPECT_FALSE(home()->canvasGroupHome->gameObject->activeSelf());
        EXPECT_EQ(wallet->gameObject->activeSelf(), c.walletShown);
        // The path picks the back button under this panel's own header.
        ASSERT_TRUE(Tap(std::string(c.panel) + "/Header/btnBack"));
        Step(0.6);
        // The pointer from before the close still serves, because a closed panel is switched off
        // and not destroyed.
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_TRUE(HomeShown());
        EXPECT_TRUE(wallet->gameObject->activeSelf());
    }
}

TEST_F(HomeTest, TheSettingsSheetSlidesUpShrinksTheHomeScreenAndBlocksIt) {
    Home();
    CtrHome* h = home();
    CoinGem* wallet = CoinGem::Shared();
    ASSERT_TRUE(Tap("btnSettings"));
    Step(0.4);
    EXPECT_TRUE(h->isOpenSetting);
    // The sheet rests at -180 when open and at -930 when closed, a travel of 750.
    EXPECT_FLOAT_EQ(h->panelSetting->anchoredPosition.y, -180);
    EXPECT_TRUE(h->lockScreen->activeSelf());
    EXPECT_FLOAT_EQ(h->settingDim->color.a, 1);
    EXPECT_FLOAT_EQ(h->canvasGroupHome->transform().localScale.x, 0.9f);
    // The wallet has a CanvasGroup of its own, so its dimming is checked apart from the home
    // screen's shrinking.
    EXPECT_FLOAT_EQ(wallet->gameObject->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    // The Play button behind the sheet's lock does nothing.
    ASSERT_TRUE(Tap("btnPlay"));
    // Tap reports success although the lock takes the click, so the missing panel is the real
    // evidence.
    EXPECT_FALSE(Find("panelStart"));
    ASSERT_TRUE(Tap("btnCloseSettings"));
    Step(0.4);
    EXPECT_FALSE(h->isOpenSetting);
    EXPECT_FLOAT_EQ(h->panelSetting->anchoredPosition.y, -930);
    // The lock has to go with the sheet, or the home screen's buttons would stay blocked.
    EXPECT_FALSE(h->lockScreen->activeSelf());
    EXPECT_FALSE(h->settingDim->gameObject->activeSelf());
    EXPECT_FLOAT_EQ(h->canvasGroupHome->transform().localScale.x, 1);
    EXPECT_FLOAT_EQ(wallet->gameObject->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(HomeTest, TheThreeLinksOpenTheirSettingsAndARefusedOneOpensNothing) {
    // A copy, because Get() hands out the shared settings, which this test changes and puts back
    // at the end.
    GameSettings saved = GameSettings::Get();
    GameSettings::Get().socialUrl = "javascript:alert(1)";
    Home();
    ASSERT_TRUE(Tap("btnSettings"));
    Step(0.4);
    size_t mark = Mark();
    ASSERT_TRUE(Tap("btnReview"));
    ASSERT_TRUE(Tap("btnOtherGames"));
    ASSERT_TRUE(Tap("btnFacebook"));
    // The refused link still makes its button sound, hence three sounds for two opened links.
    EXPECT_EQ(CountSounds("sound_common_btn_in", mark), 3);
    std::vector<std::string> expected{saved.storeUrl, saved.otherGamesUrl};
    // The whole list is compared, in the order of the taps, so a refused address that got through
    // would show up as a third entry.
    EXPECT_EQ(engine::LinkOpener::Opened(), expected);
    GameSettings::Get() = saved;
}

}  // namespace
