// The ball-skin panel: ownership from the device and the server's string, equipping, buying
// through the purchase popup, unlocking by videos, and the skin the next game fires.
#include <string>

#include "Ball.h"
#include "CanvasGroup.h"
#include "CoinGem.h"
#include "GameArt.h"
#include "HomePanelsFixture.h"
#include "PlayTemplates.h"
#include "Player.h"
#include "SpriteRenderer.h"

namespace {

class SkinsTest : public HomePanelsFixture {
protected:
    void OpenSkins() {
        Home();
        OpenPanel("btnBall");
    }
    // Skins of the table by price, as the tests name them.
    static constexpr int kCoin300 = 1, kCoin500 = 3, kVideo = 4, kOther = 5;
};

TEST_F(SkinsTest, AFreshStoreOwnsAndEquipsSkinZeroOnly) {
    OpenSkins();
    ASSERT_EQ(skins()->panelBallLists.size(), 27u);
    EXPECT_TRUE(Entry(0)->ballSkinData.isUnlock);
    EXPECT_TRUE(Entry(0)->isSelect);
    EXPECT_TRUE(Shown(Entry(0)->selected));
    for (int id = 1; id < 27; ++id) {
        EXPECT_FALSE(Entry(id)->ballSkinData.isUnlock) << id;
        EXPECT_EQ(Entry(id)->ballSkinData.id, id);
        EXPECT_NE(Entry(id)->imageBall->sprite, nullptr)
            << "skin_" << Entry(id)->ballSkinData.ballName;
    }
    EXPECT_TRUE(Shown(Entry(kCoin500)->objCost));
    EXPECT_EQ(Entry(kCoin500)->textCost->text, "500");
}

TEST_F(SkinsTest, AVideoSkinCountsDownThreeVideosThenEquipsWithOneMoreTap) {
    OpenSkins();
    PanelBallSkinList* e = Entry(kVideo);
    const char* shown[] = {"3 videos", "2 videos", "1 video<"};
    for (int watched = 0; watched < 3; ++watched) {
        SCOPED_TRACE(watched);
        EXPECT_TRUE(Shown(e->objAds));
        EXPECT_TRUE(Shown(e->lockBadge));
        EXPECT_NE(e->textAdsFree->text.find(shown[watched]), std::string::npos)
            << e->textAdsFree->text;
        EXPECT_FLOAT_EQ(e->sliderAds->fillAmount, watched / 3.f) << "fills as videos are watched";
        ASSERT_TRUE(Tap("skin4"));
        WatchAd();
    }
    EXPECT_TRUE(e->ballSkinData.isUnlock);
    EXPECT_TRUE(GameData::BallUnlock(kVideo));
    EXPECT_FALSE(Shown(e->objAds));
    EXPECT_FALSE(Shown(e->lockBadge));
    EXPECT_EQ(GameData::SelectBallNum(), 0) << "unlocking does not equip";
    ASSERT_TRUE(Tap("skin4"));
    EXPECT_EQ(GameData::SelectBallNum(), kVideo);
    EXPECT_TRUE(e->isSelect);
    EXPECT_FALSE(Entry(0)->isSelect);
}

TEST_F(SkinsTest, AVideoClosedEarlyCountsNothing) {
    engine::AdsStandIn::Get().Configure(engine::AdsMode::Skip, 1);
    OpenSkins();
    ASSERT_TRUE(Tap("skin4"));
    WatchAd();
    EXPECT_EQ(GameData::BallAds(kVideo), 3);
    EXPECT_FALSE(GameData::BallUnlock(kVideo));
}

TEST_F(SkinsTest, TooFewCoinsGivesTheToastAndNoPopup) {
    GameData::Coin(499);
    OpenSkins();
    size_t mark = Mark();
    ASSERT_TRUE(Tap("skin3"));
    Step(0.3);
    EXPECT_EQ(Toasts("Not enough coin."), 1);
    EXPECT_EQ(CountSounds("sound_common_sfx_error", mark), 1);
    EXPECT_FALSE(popup()->IsShown());
    EXPECT_EQ(GameData::Coin(), 499);
}

TEST_F(SkinsTest, CancellingThenBuyingAnotherPaysOnlyForTheSecond) {
    GameData::Coin(1000);
    OpenSkins();
    ASSERT_TRUE(Tap("skin1"));
    Step(0.3);
    ASSERT_TRUE(popup()->IsShown());
    // The offer names the skin and its price, and the wallet dims with the screen behind it.
    EXPECT_EQ(popup()->textTitle->text, "Get " + Entry(kCoin300)->ballSkinData.ballName + "?");
    EXPECT_TRUE(Shown(popup()->coinGroup));
    EXPECT_EQ(popup()->textValue->text, "300");
    auto walletAlpha = [] {
        return CoinGem::Shared()->gameObject->GetComponent<engine::CanvasGroup>()->alpha;
    };
    EXPECT_LT(walletAlpha(), 0.5f);
    ASSERT_TRUE(Tap("btnCancel"));
    EXPECT_FALSE(popup()->IsShown());
    Step(0.3);
    EXPECT_FLOAT_EQ(walletAlpha(), 1);
    ASSERT_TRUE(Tap("skin3"));
    Step(0.3);
    ASSERT_TRUE(Tap("buttonOK"));
    Step(0.3);
    EXPECT_EQ(GameData::Coin(), 500);
    EXPECT_TRUE(GameData::BallUnlock(kCoin500));
    EXPECT_FALSE(GameData::BallUnlock(kCoin300));
    EXPECT_FALSE(popup()->IsShown());
    EXPECT_EQ(CoinGem::Shared()->textCoin->text, "500");
    // The confirm button was cleared by the close: a later purchase pays once again.
    ASSERT_TRUE(Tap("skin1"));
    Step(0.3);
    ASSERT_TRUE(Tap("buttonOK"));
    EXPECT_EQ(GameData::Coin(), 200);
}

TEST_F(SkinsTest, TheServersCompleteStringDecidesOwnership) {
    GameData::BallUnlock(kOther, true);  // bought here while logged out
    std::string server(27, '0');
    server[2] = '1';
    GameData::Getskin(server);
    OpenSkins();
    EXPECT_FALSE(Entry(kOther)->ballSkinData.isUnlock) << "the server's string takes it away";
    EXPECT_FALSE(GameData::BallUnlock(kOther));
    EXPECT_TRUE(Entry(2)->ballSkinData.isUnlock);
    EXPECT_TRUE(Entry(0)->ballSkinData.isUnlock) << "skin 0 is always owned";
}

// What recording a purchase does to the server's string: whatever it was (complete, short, never
// synced, or not the server's at all), it becomes the device's whole ownership with the skin in,
// so the server can never read it as owning nothing else.
TEST_F(SkinsTest, RecordingASkinStoresTheDevicesWholeOwnership) {
    std::string expected(27, '0');
    expected[0] = expected[kCoin300] = '1';
    std::string withFifth = expected;
    withFifth[5] = '1';
    struct Case {
        std::string stored, after;
    } cases[] = {
        {std::string(27, '0'), expected},
        {"1", expected},
        {"", expected},
        {"100001", withFifth},  // a short string still says what it has a place for
        {std::string(40, '1'), expected},
        {std::string(27, 'x'), expected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameData::DeleteAll();
        GameData::Coin(300);
        GameData::Getskin(c.stored);
        OpenSkins();
        ASSERT_TRUE(Tap("skin1"));
        Step(0.3);
        ASSERT_TRUE(Tap("buttonOK"));
        EXPECT_TRUE(GameData::BallUnlock(kCoin300));
        EXPECT_EQ(GameData::Getskin(), c.after);
        EXPECT_EQ(GameData::Coin(), 0);
    }
}

TEST_F(SkinsTest, BadStoredValuesShowSomethingSensible) {
    GameData::SelectBallNum(0);
    prefs->SetInt("SelectBallNum", 99);
    prefs->SetInt("Coin", -50);
    GameData::Getskin("1111111111111111111111111111111111111111");  // 40 characters
    OpenSkins();
    EXPECT_TRUE(Entry(0)->isSelect) << "a skin that does not exist shows the first one equipped";
    for (int id = 1; id < 27; ++id) EXPECT_FALSE(Entry(id)->ballSkinData.isUnlock) << id;
    EXPECT_EQ(CoinGem::Shared()->textCoin->text, "0");
    ASSERT_TRUE(Tap("skin1"));
    EXPECT_EQ(Toasts("Not enough coin."), 1);

    GameData::Getskin("1111111111111111111111111a1");  // 27 characters, one of them no flag
    ASSERT_TRUE(Tap("btnBack"));
    Step(0.6);
    OpenPanel("btnBall");
    for (int id = 1; id < 27; ++id) EXPECT_FALSE(Entry(id)->ballSkinData.isUnlock) << id;
}

TEST_F(SkinsTest, TheEquippedSkinIsTheBallTheNextGameFires) {
    GameData::BallUnlock(kOther, true);
    OpenSkins();
    ASSERT_TRUE(Tap("skin5"));
    EXPECT_EQ(GameData::SelectBallNum(), kOther);
    Open("3_Play");
    Step(0.5);
    Player* player = Player::instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->selectBall, PlayTemplates::Ball(kOther));
    player->ShotBall();
    Step(0.2);
    Ball* ball = engine::FindObjectOfType<Ball>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->spriteBall->sprite, GameArt::Ball(kOther));
}

}  // namespace
