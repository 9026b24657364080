// The skin panel and the shop against a real account server: what a logged-in player's purchase,
// free reward and skin string send, and what happens when the server cannot be reached.
#include <string>

#include "../online/AccountFixture.h"
#include "AdsStandIn.h"
#include "CtrHome.h"
#include "PanelBallSkin.h"

namespace {

// Plays as a logged-in user against a test server, then compares the requests it received with
// what GameData holds afterwards. Requests finish in real time while the game runs in stepped
// frames, so a test has to settle or await them before it reads either side. Replies are set up
// before the tap that triggers the request, and ServerDown stands for a lost network.
class PanelSyncTest : public AccountFixture {
protected:
    void Home() {
        Open("2_Home");
        Step(0.5);
    }
    void OpenPanel(const std::string& button) {
        ASSERT_TRUE(Tap(button));
        Step(0.6);
    }
    // Frames until the server has seen a request on `path` (at most 10 s of real time).
    bool AwaitSeen(const std::string& path) {
        // Each turn runs one frame, so the game can send or handle a request, and then waits up to
        // 0.01 s for the network; 1000 turns make up the 10 s limit.
        for (int i = 0; i < 1000 && Seen(path).empty(); ++i) {
            Frames(1);
            engine::HttpClient::Current()->AwaitFinished(0.01);
        }
        return !Seen(path).empty();
    }
    void BuyFirstCoinSkin() {
        OpenPanel("btnBall");
        ASSERT_TRUE(Tap("skin1"));
        Step(0.3);
        ASSERT_TRUE(Tap("buttonOK"));
        SettleRequests();
    }
};

TEST_F(PanelSyncTest, AFreeGemLoggedInReportsTheThreeGranted) {
    ASSERT_TRUE(started);
    LogIn();
    GameData::Gem(10);
    Home();
    OpenPanel("btnShop");
    ASSERT_TRUE(Tap("btnFree"));
    Step(engine::AdsStandIn::kAdSeconds + 0.3);
    SettleRequests();
    EXPECT_EQ(GameData::Gem(), 13);
    auto sent = Seen("/api/plinkard/addGems");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "username=player%40example.com&gemAmount=3&coinAmount=0");
    // Nothing is left waiting to be reported, so the three gems cannot be sent a second time.
    EXPECT_EQ(GameData::notsendgem(), 0);
}

TEST_F(PanelSyncTest, ALoggedInSkinIsPaidAndUnlockedOnlyOnTheServersYes) {
    ASSERT_TRUE(started);
    LogIn();
    GameData::Coin(1000);
    // The balance in the reply is 1000 - 300 = 700, matching the coinAmount in the request checked
    // below.
    Answer("/api/plinkard/buySkin", 200, R"({"charged":true,"coins":700,"gems":0,"skins":"01"})");
    // Never synced: the string the server holds is empty, and stays so until a purchase.
    GameData::Getskin("");
    Home();
    BuyFirstCoinSkin();
    EXPECT_EQ(GameData::Coin(), 700);
    EXPECT_TRUE(GameData::BallUnlock(1));
    ASSERT_EQ(Seen("/api/plinkard/buySkin").size(), 1u);
    EXPECT_EQ(Seen("/api/plinkard/buySkin")[0].body,
              "username=player%40example.com&skin=1&coinAmount=300&gemAmount=0");
    EXPECT_TRUE(Seen("/api/plinkard/addGems").empty());
    // One digit for each of 27 skins, with the index as the skin number: skin 0 and the newly
    // bought skin 1 are owned, the other 25 are not.
    std::string owned = "11" + std::string(25, '0');
    EXPECT_EQ(GameData::Getskin(), owned);
    // The skin string goes out in a request of its own, apart from the purchase, so it is awaited
    // separately.
    ASSERT_TRUE(AwaitSeen("/api/plinkard/setSkins"));
    auto skins = Seen("/api/plinkard/setSkins");
    ASSERT_FALSE(skins.empty());
    EXPECT_EQ(skins.back().body, "skins=" + owned + "&username=player%40example.com");

    // The next login brings that string back: the skin stays.
    ASSERT_TRUE(Tap("btnBack"));
    Step(0.6);
    GameData::Getskin(owned);
    OpenPanel("btnBall");
    EXPECT_TRUE(GameData::BallUnlock(1));
}

TEST_F(PanelSyncTest, ACoinSkinBoughtWithNoNetworkChangesNothing) {
    ASSERT_TRUE(started);
    LogIn();
    GameData::Coin(1000);
    // Marks the skins as already sent, so that opening the panel does not send the skin string and
    // the purchase is the request that fails.
    GameData::skinsended(true);
    Home();
    // The server goes down only after the login and the home screen, so those steps still work.
    ServerDown();
    BuyFirstCoinSkin();
    EXPECT_EQ(GameData::Coin(), 1000);
    EXPECT_FALSE(GameData::BallUnlock(1));
    ASSERT_FALSE(CommonUI::ToastLog().empty());
    EXPECT_FALSE(CommonUI::ToastLog().back().empty()) << "the request's error text";
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

TEST_F(PanelSyncTest, ThePanelSendsTheDevicesSkinsOnlyWhenTheServerNeverHadThem) {
    ASSERT_TRUE(started);
    LogIn();
    // With skin 0 owned as well, the string to send has a 1 at positions 0 and 4, which is the
    // text expected below.
    GameData::BallUnlock(4, true);
    struct Case {
        std::string getskin;
        bool skinsended;
        bool sends;
    } cases[] = {{"", false, true}, {"", true, false}, {std::string(27, '0'), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getskin + (c.skinsended ? " sent" : ""));
        // The server's list of requests keeps growing across the cases, so each case compares
        // against the count it started with.
        size_t before = Seen("/api/plinkard/setSkins").size();
        GameData::Getskin(c.getskin);
        GameData::skinsended(c.skinsended);
        Home();
        OpenPanel("btnBall");
        SettleRequests();
        auto sent = Seen("/api/plinkard/setSkins");
        ASSERT_EQ(sent.size() - before, c.sends ? 1u : 0u);
        if (c.sends) {
            EXPECT_EQ(GameData::Getskinnotsended(), "100010000000000000000000000");
            EXPECT_EQ(sent.back().body,
                      "skins=100010000000000000000000000&username=player%40example.com");
        }
    }
}

}  // namespace
