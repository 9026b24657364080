// The profile page: its two modes, the swipe strip, choosing and buying icons, and the icon that
// the home screen's info box shows.
#include <string>

#include "HomePanelsFixture.h"
#include "home/MyInfo.h"
#include "progress/PanelMyPage.h"
#include "progress/ProfileIcons.h"

namespace {

// Opens the profile page from the home screen and works its icon strip by queued pointer events,
// button taps and the back key. The strip's selectNum is the icon in the centre, while
// GameData::Select_Icon is the one in use; browsing changes the first, and the select button the
// second. Tests enter icon mode before they swipe, and stored values such as coins or owned icons
// are set before the page opens.
class ProfileTest : public HomePanelsFixture {
protected:
    void OpenPage() {
        Home();
        OpenPanel("btnMyPage");
    }
    void IconMode() {
        ASSERT_TRUE(Tap("btnChange"));
        Step(0.3);
    }
    // A drag of `dx` screen pixels across the strip, in one move.
    void Swipe(float dx) {
        engine::Vector2 at{540, 560};
        // Each pointer event gets a frame of its own, so that the strip sees the press, the move
        // and the release one after another. The last Step lets the row slide into place.
        engine::Input::Queue({engine::PointerAction::Kind::Down, at, ""});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::Move, {at.x + dx, at.y}, ""});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::Up, {at.x + dx, at.y}, ""});
        Frames(1);
        Step(0.3);
    }
    void SwipeTo(int num) {
        // A drag of 60 pixels is past the 50-pixel threshold and moves one icon, with a leftward
        // drag going to the higher number. The limit of 40 swipes turns a strip that is stuck into
        // a failed check instead of an endless loop.
        for (int i = 0; i < 40 && strip()->selectNum != num; ++i)
            Swipe(strip()->selectNum < num ? -60 : 60);
        ASSERT_EQ(strip()->selectNum, num);
    }
};

TEST_F(ProfileTest, AFreshStoreShowsIconZeroOwnedAndInUse) {
    OpenPage();
    EXPECT_FALSE(strip()->isOn) << "the page opens in info mode";
    EXPECT_EQ(strip()->selectNum, 0);
    EXPECT_TRUE(GameData::IconUnlock(0));
    EXPECT_FALSE(CoinGem::Shared()->gameObject->activeSelf()) << "no wallet in info mode";
    IconMode();
    EXPECT_TRUE(strip()->isOn);
    EXPECT_TRUE(Shown(strip()->btnSelected));
    for (auto* b :
         {&strip()->btnSelect, &strip()->btnBuyCoin, &strip()->btnBuyGem, &strip()->btnBuyAds})
        EXPECT_FALSE(Shown(*b));
    EXPECT_TRUE(CoinGem::Shared()->gameObject->activeSelf());
    // The record stays in view under the icons, dimmed and out of the pointer's way; the name
    // and level give way to the buttons.
    PanelMyPage* page = dynamic_cast<PanelMyPage*>(home()->panelMyPage.Get());
    ASSERT_NE(page, nullptr);
    EXPECT_FLOAT_EQ(page->myInfoGroup->alpha, PanelMyPage::kIconModeInfoAlpha);
    EXPECT_FALSE(page->myInfoGroup->blocksRaycasts);
    EXPECT_FLOAT_EQ(page->identityGroup->alpha, 0);
}

TEST_F(ProfileTest, ASwipeMovesOneIconOnlyPastFiftyPixelsAndNeverPastTheEnds) {
    OpenPage();
    IconMode();
    int last = static_cast<int>(strip()->contents.size()) - 1;
    struct Case {
        float dx;
        int from, to;
    } cases[] = {{-49, 0, 0}, {-51, 0, 1}, {49, 1, 1}, {51, 1, 0}, {60, 0, 0}, {-60, last, last}};
    // Drags of 49 stay put and drags of 51 move one icon, in both directions. The last two cases
    // pull outwards at the first and the last icon, where the number must not change.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " from " + std::to_string(c.from));
        SwipeTo(c.from);
        Swipe(c.dx);
        EXPECT_EQ(strip()->selectNum, c.to);
        // The row itself moves: icon n is centred when the row stands n icon widths to the left.
        EXPECT_FLOAT_EQ(strip()->row->anchoredPosition.x, -strip()->contentSizeWidth * c.to);
    }
}

TEST_F(ProfileTest, TheBackKeyLeavesIconModeThenClosesThePage) {
    OpenPage();
    IconMode();
    SwipeTo(3);
    // Icon 3 was only browsed to, not selected, so leaving icon mode drops it and the strip
    // returns to icon 0.
    BackKey();
    Step(0.3);
    EXPECT_FALSE(strip()->isOn);
    EXPECT_TRUE(page()->isOpen);
    EXPECT_EQ(strip()->selectNum, 0) << "back to the icon in use";
    BackKey();
    Step(0.6);
    EXPECT_FALSE(page()->isOpen);
    EXPECT_FALSE(ExitPopupShown());
}

TEST_F(ProfileTest, AVideoIconsButtonHidesOnAnOwnedIcon) {
    GameData::IconUnlock(4, true);
    OpenPage();
    IconMode();
    ASSERT_EQ(ProfileIcons::Offers()[5].costType, CostType::Ads);
    SwipeTo(5);
    EXPECT_TRUE(Shown(strip()->btnBuyAds));
    EXPECT_EQ(strip()->textAds->text, "");
    SwipeTo(4);
    EXPECT_FALSE(Shown(strip()->btnBuyAds));
    EXPECT_TRUE(Shown(strip()->btnSelect));
}

// A tap on the icon beside the centre brings it there; a tap on the centre one moves nothing.
TEST_F(ProfileTest, ATapOnANeighbouringIconBringsItToTheCentre) {
    OpenPage();
    IconMode();
    SwipeTo(2);
    auto tap = [this](int num) {
        // The position is read at the moment of the tap, because the row shifts each time another
        // icon comes to the centre.
        engine::Vector2 at = strip()->contents[static_cast<size_t>(num)]
                                 ->gameObject->GetComponent<engine::RectTransform>()
                                 ->ScreenCenter();
        engine::Input::Queue({engine::PointerAction::Kind::Down, at, ""});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::Up, at, ""});
        Frames(1);
        Step(0.3);
    };
    tap(3);
    EXPECT_EQ(strip()->selectNum, 3);
    tap(2);
    EXPECT_EQ(strip()->selectNum, 2);
    tap(2);
    EXPECT_EQ(strip()->selectNum, 2);
}

TEST_F(ProfileTest, BuyingDoesNotSelectUntilSelectIsPressed) {
    GameData::Coin(1000);
    OpenPage();
    IconMode();
    ASSERT_EQ(ProfileIcons::Offers()[1].costType, CostType::Coin);
    int cost = ProfileIcons::Offers()[1].cost;
    SwipeTo(1);
    EXPECT_EQ(strip()->textCostCoin->text, std::to_string(cost));
    EXPECT_TRUE(Shown(strip()->contents[1]->badge)) << "a padlock and the price until bought";
    ASSERT_TRUE(Tap("btnBuyCoin"));
    Step(0.3);
    EXPECT_EQ(popup()->textTitle->text, "Get Cat?") << "the offer names the icon";
    ASSERT_TRUE(Tap("buttonOK"));
    Step(0.3);
    EXPECT_EQ(GameData::Coin(), 1000 - cost);
    EXPECT_TRUE(GameData::IconUnlock(1));
    EXPECT_FALSE(Shown(strip()->contents[1]->badge));
    // Buying unlocks the icon but leaves the one in use at 0; it changes only when btnSelect is
    // tapped.
    EXPECT_EQ(GameData::Select_Icon(), 0);
    EXPECT_TRUE(Shown(strip()->btnSelect));
    ASSERT_TRUE(Tap("btnSelect"));
    EXPECT_EQ(GameData::Select_Icon(), 1);
    // The first press leaves icon mode and the second closes the page, after which the home
    // screen's info box must show the new icon.
    BackKey();
    BackKey();
    Step(0.6);
    EXPECT_EQ(home()->_MyInfo->imageIcon->sprite, ProfileIcons::Picture(1));
}

TEST_F(ProfileTest, TooFewGemsForAnIconGivesTheToast) {
    GameData::Gem(4);
    OpenPage();
    IconMode();
    ASSERT_EQ(ProfileIcons::Offers()[3].costType, CostType::Gem);
    SwipeTo(3);
    ASSERT_TRUE(Tap("btnBuyGem"));
    // The shortage is caught at the button itself: the toast appears and the purchase popup never
    // opens.
    EXPECT_EQ(Toasts("Not enough gem."), 1);
    EXPECT_FALSE(popup()->IsShown());
    EXPECT_FALSE(GameData::IconUnlock(3));
}

TEST_F(ProfileTest, AnIconNumberThatNamesNoIconShowsIconZero) {
    // Written straight to the stored preferences, before the page reads it, so the value does not
    // pass through GameData's setter.
    prefs->SetInt("Select_Icon", 99);
    OpenPage();
    EXPECT_EQ(strip()->selectNum, 0);
    EXPECT_EQ(home()->_MyInfo->imageIcon->sprite, ProfileIcons::Picture(0));
}

}  // namespace

namespace {

TEST_F(ProfileTest, TheResultScreenShowsTheChosenIcon) {
    GameData::IconUnlock(8, true);
    GameData::Select_Icon(8);
    Open("4_Result");
    engine::GameObject* icon = Find("imageIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetComponent<engine::ui::Image>()->sprite, ProfileIcons::Picture(8));
}

}  // namespace

namespace {

TEST_F(ProfileTest, TheAccountButtonOpensTheLoginPopupAndClosesThePage) {
    // With a name stored, Home() skips the guest's account popup, so the popup found below was
    // opened by btnLogout.
    GameData::username("player@example.com");
    OpenPage();
    ASSERT_TRUE(Tap("btnLogout"));
    Step(0.5);
    EXPECT_NE(Find("Popup_InputName(Clone)"), nullptr);
    EXPECT_FALSE(page()->isOpen);
}

}  // namespace
