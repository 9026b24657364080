// The reports of changes made on the device, against a real account server on 127.0.0.1: what
// each sends, what a delivered or failed report does to the pending values, and the reports whose
// owner is gone before the reply.
#include <gtest/gtest.h>

#include <algorithm>

#include "AccountFixture.h"
#include "Sync.h"
#include "User.h"

using namespace engine;

namespace {

// A scene object to own a routine, as the result screen or the gem shop would.
struct RoutineOwner : Component {};

class SyncTest : public AccountFixture {
protected:
    Component* Owner() {
        return run->ActiveScene()->CreateGameObject("owner")->AddComponent<RoutineOwner>();
    }
};

TEST_F(SyncTest, TheHomeScreenSendsWhatIsPendingAndClearsItOnceDelivered) {
    ASSERT_TRUE(started);
    struct Case {
        int status;
        int coinsAfter, gemsAfter;
        bool flagAfter;
    } cases[] = {{200, 0, 0, false}, {500, 40, 3, true}, {401, 40, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Answer("/api/plinkard/addGems", c.status);
        Answer("/api/plinkard/addhighscore", c.status);
        LogIn();
        GameData::notsendcoin(40);
        GameData::notsendgem(3);
        GameData::BestScore(1234);
        GameData::highscorenotsend(true);
        size_t before = tls.Requests().size();
        CommonUI::ToastLog().clear();
        Open("2_Home");
        SettleRequests();
        auto all = tls.Requests();
        std::vector<std::string> bodies;
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].target != "/api/tallyvest/login") bodies.push_back(all[i].body);
        std::sort(bodies.begin(), bodies.end());
        EXPECT_EQ(bodies, (std::vector<std::string>{
                              "username=player%40example.com&gemAmount=0&coinAmount=40",
                              "username=player%40example.com&gemAmount=3&coinAmount=0",
                              "username=player%40example.com&highscore=1234"}));
        EXPECT_EQ(GameData::notsendcoin(), c.coinsAfter);
        EXPECT_EQ(GameData::notsendgem(), c.gemsAfter);
        EXPECT_EQ(GameData::highscorenotsend(), c.flagAfter);
        bool delivered = c.status == 200;
        EXPECT_EQ(Toasts("Send coin"), delivered ? 1 : 0);
        EXPECT_EQ(Toasts("Send gem"), delivered ? 1 : 0);
        EXPECT_EQ(Toasts("high Score Sended"), delivered ? 1 : 0);
    }
}

TEST_F(SyncTest, NobodyLoggedInSendsNothingPendingAndOtherTypesNothingAtAll) {
    ASSERT_TRUE(started);
    GameData::notsendcoin(40);
    GameData::highscorenotsend(true);
    Open("2_Home");
    Component* owner = Owner();
    owner->StartCoroutine(Sync::PushPending(2));
    owner->StartCoroutine(Sync::ReportFreeReward(2, 5));
    SettleRequests();
    EXPECT_TRUE(tls.Requests().empty());
    EXPECT_EQ(GameData::notsendcoin(), 40);
    EXPECT_TRUE(GameData::highscorenotsend());
}

TEST_F(SyncTest, AnAmountAddedWhileThePushIsOnItsWayStaysPending) {
    ASSERT_TRUE(started);
    Answer("/api/plinkard/addGems", 200, "", true);
    LogIn();
    GameData::notsendcoin(40);
    Open("2_Home");
    ASSERT_TRUE(AwaitHeld(1));
    // A game's reward fails to arrive while the home screen's push is held.
    GameData::notsendcoin(GameData::notsendcoin() + 25);
    tls.Release();
    SettleRequests();
    EXPECT_EQ(GameData::notsendcoin(), 25);
}

TEST_F(SyncTest, ALogoutWhileThePushIsOnItsWayChargesNothingToTheNextAccount) {
    ASSERT_TRUE(started);
    Answer("/api/plinkard/addGems", 200, "", true);
    LogIn();
    GameData::notsendgem(7);
    Open("2_Home");
    ASSERT_TRUE(AwaitHeld(1));
    GameData::DeleteAll();
    tls.Release();
    SettleRequests();
    EXPECT_EQ(GameData::notsendgem(), 0);
}

TEST_F(SyncTest, UndeliveredRewardsAddUpAndGoInOneRequestAtTheNextSetUp) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    ServerDown();
    Component* owner = Owner();
    owner->StartCoroutine(Sync::ReportCoinReward(40));
    SettleRequests();
    EXPECT_EQ(GameData::notsendcoin(), 40);
    owner->StartCoroutine(Sync::ReportCoinReward(25));
    SettleRequests();
    EXPECT_EQ(GameData::notsendcoin(), 65);
    EXPECT_EQ(Toasts("Send coin"), 0);
    EXPECT_TRUE(Log::Contains("Sync: the coin reward was not delivered"));

    ServerUp();
    Open("2_Home");
    SettleRequests();
    auto pushes = Seen("/api/plinkard/addGems");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].body, "username=player%40example.com&gemAmount=0&coinAmount=65");
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

TEST_F(SyncTest, ACoinRewardIsSentEvenLoggedOut) {
    ASSERT_TRUE(started);
    Open("2_Home");
    Owner()->StartCoroutine(Sync::ReportCoinReward(12));
    SettleRequests();
    auto pushes = Seen("/api/plinkard/addGems");
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_EQ(pushes[0].body, "username=&gemAmount=0&coinAmount=12");
    EXPECT_EQ(pushes[0].Header("Authorization"), "");
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

TEST_F(SyncTest, AReportWhoseOwnerIsGoneStillSettlesItsPendingValueWithoutAToast) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    struct Case {
        int status;
        int pending;
        bool flag;
    } cases[] = {{500, 40, true}, {200, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Answer("/api/plinkard/addGems", c.status);
        Answer("/api/plinkard/addhighscore", c.status);
        GameData::notsendcoin(0);
        GameData::highscorenotsend(false);
        CommonUI::ToastLog().clear();
        Component* owner = Owner();
        owner->StartCoroutine(Sync::ReportCoinReward(40));
        owner->StartCoroutine(Sync::ReportBestScore());
        // The player leaves the result screen before any reply is in.
        run->DestroyImmediate(owner->gameObject);
        SettleRequests();
        EXPECT_EQ(GameData::notsendcoin(), c.pending);
        EXPECT_EQ(GameData::highscorenotsend(), c.flag);
        EXPECT_EQ(Toasts("Send coin"), 0);
        EXPECT_EQ(Toasts("high Score Sended"), 0);
    }
}

TEST_F(SyncTest, ABestScoreMadeLoggedOutIsNeitherSentNorFlagged) {
    ASSERT_TRUE(started);
    Open("2_Home");
    GameData::BestScore(900);
    Owner()->StartCoroutine(Sync::ReportBestScore());
    SettleRequests();
    EXPECT_TRUE(tls.Requests().empty());
    EXPECT_FALSE(GameData::highscorenotsend());
}

TEST_F(SyncTest, AFreeRewardReportsTheAmountGrantedAndKeepsItPendingWhenUndelivered) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    Answer("/api/plinkard/addGems", 500);
    Component* owner = Owner();
    owner->StartCoroutine(Sync::ReportFreeReward(0, 3));
    owner->StartCoroutine(Sync::ReportFreeReward(1, 19));
    SettleRequests();
    auto pushes = Seen("/api/plinkard/addGems");
    ASSERT_EQ(pushes.size(), 2u);
    std::vector<std::string> bodies{pushes[0].body, pushes[1].body};
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies[0], "username=player%40example.com&gemAmount=0&coinAmount=19");
    EXPECT_EQ(bodies[1], "username=player%40example.com&gemAmount=3&coinAmount=0");
    EXPECT_EQ(GameData::notsendgem(), 3);
    EXPECT_EQ(GameData::notsendcoin(), 19);
}

TEST_F(SyncTest, TheSkinStringCountsAsSentWheneverTheServerAnswered) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    struct Case {
        int status;
        bool down;
        bool sended;
        const char* toast;
    } cases[] = {{200, false, true, "skin data sended to server"},
                 {401, false, true, "skin data sended to server"},
                 {200, true, false, "skin data not sended to server"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast);
        Answer("/api/plinkard/setSkins", c.status);
        if (c.down) ServerDown();
        GameData::skinsended(!c.sended);
        CommonUI::ToastLog().clear();
        Owner()->StartCoroutine(User::sendSkin("110"));
        SettleRequests();
        EXPECT_EQ(GameData::skinsended(), c.sended);
        EXPECT_EQ(Toasts(c.toast), 1);
    }
    auto sent = Seen("/api/plinkard/setSkins");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].body, "skins=110&username=player%40example.com");
}

TEST_F(SyncTest, TheSkinPanelSendsTheDevicesSkinsOnlyWhileTheyAreIncompleteAndUnsent) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    struct Case {
        std::string getskin;
        bool sended;
        size_t requests;
    } cases[] = {{std::string(27, '1'), false, 0}, {"101", true, 0}, {"101", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.getskin + (c.sended ? " sent" : " unsent"));
        GameData::Getskin(c.getskin);
        GameData::skinsended(c.sended);
        size_t before = Seen("/api/plinkard/setSkins").size();
        Owner()->StartCoroutine(User::SendSkinsIfPending([] { return std::string("1100"); }));
        SettleRequests();
        auto sent = Seen("/api/plinkard/setSkins");
        EXPECT_EQ(sent.size() - before, c.requests);
        if (c.requests) {
            EXPECT_EQ(sent.back().body, "skins=1100&username=player%40example.com");
            EXPECT_EQ(GameData::Getskinnotsended(), "1100");
            EXPECT_TRUE(GameData::skinsended());
        }
    }
}

TEST_F(SyncTest, ASkinPurchaseThatNeverReachedTheServerShowsTheErrorAndAppliesNothing) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    int applied = 0;
    Answer("/api/plinkard/addGems", 500);
    Owner()->StartCoroutine(Sync::ReportSkinPurchase(0, -50, [&] { ++applied; }));
    SettleRequests();
    EXPECT_EQ(applied, 1) << "a 500 reached the server";
    EXPECT_EQ(Seen("/api/plinkard/addGems").at(0).body,
              "username=player%40example.com&gemAmount=0&coinAmount=-50");

    ServerDown();
    CommonUI::ToastLog().clear();
    Owner()->StartCoroutine(Sync::ReportSkinPurchase(0, -50, [&] { ++applied; }));
    SettleRequests();
    EXPECT_EQ(applied, 1);
    ASSERT_EQ(CommonUI::ToastLog().size(), 1u);
    EXPECT_FALSE(CommonUI::ToastLog()[0].empty());
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

}  // namespace
