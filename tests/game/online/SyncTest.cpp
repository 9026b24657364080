// The reports of changes made on the device, against a real HTTPS server on 127.0.0.1 that answers
// what the test says: what each sends and under which id, what a delivered or failed report does
// to the journal of unsent changes, the reports whose owner is gone before the reply, purchases
// that are all or nothing, and a logout that wins over every reply still on its way.
#include <gtest/gtest.h>

#include <algorithm>

#include "AccountFixture.h"
#include "online/Journal.h"
#include "online/Sync.h"
#include "online/User.h"
#include "online/WireFormat.h"

using namespace engine;

namespace {

// A scene object to own a routine, as the result screen or the gem shop would.
struct RoutineOwner : Component {};

// Starts reports as routines of a scene object, then compares what the server received with what
// GameData and the journal still hold. Where the time between a request and its reply matters, the
// answer is held, AwaitHeld waits for the request to arrive, and Release lets the reply go.
class SyncTest : public AccountFixture {
protected:
    // Makes a new object on each call, so a test can destroy the owner of one report while it is
    // on its way and leave other routines alone.
    Component* Owner() {
        return run->ActiveScene()->CreateGameObject("owner")->AddComponent<RoutineOwner>();
    }
    // The ids the server received, in the order of the given requests. Ids() gives those in the
    // journal, and comparing the two shows whether the stored change is the one that was sent.
    static std::vector<std::string> Keys(const std::vector<TlsTestServer::Seen>& seen) {
        std::vector<std::string> keys;
        for (const auto& s : seen) keys.push_back(s.Header("Idempotency-Key"));
        return keys;
    }
    static std::vector<std::string> Ids() {
        std::vector<std::string> ids;
        for (const JournalEntry& e : Journal::Entries()) ids.push_back(e.id);
        return ids;
    }
};

TEST_F(SyncTest, TheHomeScreenSendsWhatIsPendingAndClearsItOnceDelivered) {
    ASSERT_TRUE(started);
    // Only a 2xx counts as delivered. A 302 keeps everything pending just as 401 and 500 do,
    // because the change may not have been taken.
    struct Case {
        int status;
        int coinsAfter, gemsAfter;
        bool flagAfter;
    } cases[] = {{200, 0, 0, false},
                 {204, 0, 0, false},
                 {302, 40, 3, true},
                 {500, 40, 3, true},
                 {401, 40, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        Answer("/api/plinkard/addGems", c.status);
        Answer("/api/plinkard/addhighscore", c.status);
        LogIn();
        // Entries left by the case before would be sent as well. The journal is removed and the
        // sums are then set by hand, with no entry behind them.
        engine::PlayerPrefs::DeleteKey(Journal::kKey);
        GameData::notsendcoin(40);
        GameData::notsendgem(3);
        GameData::BestScore(1234);
        GameData::highscorenotsend(true);
        // The server's list keeps the requests of earlier cases, so this case reads it from here
        // on.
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
        // A record that holds only the pending sums sends each under an id of its own, kept
        // in the journal until a 2xx.
        for (size_t i = before; i < all.size(); ++i)
            if (all[i].target != "/api/tallyvest/login") {
                EXPECT_TRUE(WireFormat::IsKey(all[i].Header("Idempotency-Key")));
            }
        // Coins, gems and the best score make three entries, and they succeed or fail together in
        // each case, so the coins left over stand for all three.
        EXPECT_EQ(Journal::Entries().size(), c.coinsAfter ? 3u : 0u);
        // Integer division leaves the class of the status: 204 gives 2, 302 gives 3.
        bool delivered = c.status / 100 == 2;
        EXPECT_EQ(Toasts("Send coin"), delivered ? 1 : 0);
        EXPECT_EQ(Toasts("Send gem"), delivered ? 1 : 0);
        EXPECT_EQ(Toasts("high Score Sended"), delivered ? 1 : 0);
    }
}

// Tries both ways to push, the home screen's own and a direct PushPending. Without an account
// neither may send, and neither may clear what is pending.
TEST_F(SyncTest, NobodyLoggedInSendsNothingPending) {
    ASSERT_TRUE(started);
    GameData::notsendcoin(40);
    GameData::highscorenotsend(true);
    Open("2_Home");
    Owner()->StartCoroutine(Sync::PushPending(Currency::Coins));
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
    // At the reply 40 + 25 = 65 coins are pending. Only the 40 that were sent come off; setting
    // the sum to zero would lose the later reward.
    EXPECT_EQ(GameData::notsendcoin(), 25);
}

TEST_F(SyncTest, ALogoutWinsOverEveryReplyStillOnItsWay) {
    ASSERT_TRUE(started);
    // The push is held so that the logout falls between its arrival at the server and its reply.
    // The login answer is set up too, with 9 coins that would show if it were ever applied.
    Answer("/api/plinkard/addGems", 200, "", true);
    Answer("/api/tallyvest/login", 200,
           R"({"token":"old","user":{"username":"player@example.com","bricks":{"coins":9}}})",
           true);
    LogIn();
    GameData::notsendgem(7);
    Open("2_Home");
    ASSERT_TRUE(AwaitHeld(1)) << "the push; the automatic login waits for its answer";
    Sync::LogOut();
    auto logouts = Seen("/api/tallyvest/logout");
    // The next account has a change of its own waiting when the old replies come in.
    GameData::username("next@example.com");
    // Differs from the 7 on their way, so a late reply that still settled its push against the
    // stored sum would be noticed here.
    GameData::notsendgem(5);
    tls.Release();
    SettleRequests();
    EXPECT_EQ(GameData::username(), "next@example.com") << "the late login logged nobody in";
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::token(), "");
    EXPECT_EQ(GameData::notsendgem(), 5);
    EXPECT_TRUE(Seen("/api/tallyvest/login").empty()) << "the waiting login never left";
    logouts = Seen("/api/tallyvest/logout");
    ASSERT_EQ(logouts.size(), 1u) << "the token is revoked on the server";
    // The device's token is already empty by now, so the logout has to read it before it clears
    // the record.
    EXPECT_EQ(logouts[0].Header("Authorization"), "Bearer t0k3n");
}

// The login's balances are the server's at the moment it read them. What waits on the device is
// added on top, so it must not be on the wire then (the server may or may not have applied it).
TEST_F(SyncTest, ALoginKeepsTheChangesStillWaitingAndNeverCrossesThem) {
    ASSERT_TRUE(started);
    LogIn();
    GameData::password("pw");
    // The server's figures lie below the device's: 47 coins against 82, and a best score of 1210
    // against 1500.
    const char* reply = R"({"token":"new","user":{"username":"player@example.com","bricks":)"
                        R"({"highScore":1210,"coins":47,"gems":2}}})";
    Answer("/api/tallyvest/login", 200, reply);
    Answer("/api/plinkard/addGems", 500);
    Answer("/api/plinkard/addhighscore", 500);
    // 82 is the server's 47 plus the reward of 35 reported below. Taking the reply's 47 alone
    // would lose the reward; adding the 35 to 82 would count it twice.
    GameData::Coin(82);
    GameData::BestScore(1500);
    Owner()->StartCoroutine(Sync::ReportCoinReward(35));
    Owner()->StartCoroutine(Sync::ReportBestScore());
    SettleRequests();
    ASSERT_EQ(GameData::notsendcoin(), 35);
    // The home screen tries the two waiting changes again and gets 500 again, so both are still
    // waiting when the login's reply is merged.
    Open("2_Home");
    SettleRequests();
    EXPECT_EQ(GameData::Coin(), 47 + 35) << "the server's coins and the reward not sent yet";
    EXPECT_EQ(GameData::Gem(), 2);
    EXPECT_EQ(GameData::BestScore(), 1500) << "a best score waiting is never lowered";
    EXPECT_EQ(GameData::notsendcoin(), 35);

    // A report on the wire when the home screen opens: the login waits for its answer.
    Answer("/api/plinkard/addGems", 200, "", true);
    Owner()->StartCoroutine(Sync::PushPending(Currency::Coins));
    ASSERT_TRUE(AwaitHeld(1));
    size_t logins = Seen("/api/tallyvest/login").size();
    Open("2_Home");
    // Thirty frames with the push still held show that the login is really waiting, not just slow
    // to start.
    Frames(30);
    EXPECT_EQ(Seen("/api/tallyvest/login").size(), logins);
    tls.Release();
    SettleRequests();
    EXPECT_EQ(Seen("/api/tallyvest/login").size(), logins + 1);
    EXPECT_EQ(GameData::notsendcoin(), 0);

    // A reward the server took whose answer was lost (the game killed): sent again before the
    // login, it is answered from the server's receipt, and the login's coins count it once.
    Answer("/api/plinkard/addGems", 500);  // here: taken, but the answer never came back
    // The server's side of this part is 82 coins plus the reward of 35, the 117 that the login's
    // answer brings further down.
    GameData::Coin(82);
    Owner()->StartCoroutine(Sync::ReportCoinReward(35));
    SettleRequests();
    ASSERT_EQ(GameData::notsendcoin(), 35);
    Answer("/api/plinkard/addGems", 200);
    Answer("/api/tallyvest/login", 200,
           R"({"token":"new","user":{"username":"player@example.com","bricks":)"
           R"({"highScore":1500,"coins":117,"gems":2}}})");
    Open("2_Home");
    SettleRequests();
    // The push was settled before the login read the balance, so nothing is left to add to 117. A
    // reward still pending would have made it 152.
    EXPECT_EQ(GameData::Coin(), 117);
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

TEST_F(SyncTest, ALogoutWithTheServerDownStillLogsOut) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    SettleRequests();
    // Taken down after the home screen's requests have settled, so the logout is what meets the
    // dead server.
    ServerDown();
    Sync::LogOut();
    SettleRequests();
    EXPECT_EQ(GameData::username(), "");
    EXPECT_EQ(GameData::token(), "");
}

// Covers two ways of not being delivered: a 503 for the 40 coins and no connection at all for the
// 25. The sum adds up to 65, but the journal keeps the two rewards apart.
TEST_F(SyncTest, UndeliveredRewardsAddUpAndAreSentAgainUnderTheirOwnIds) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    Answer("/api/plinkard/addGems", 503);
    Component* owner = Owner();
    owner->StartCoroutine(Sync::ReportCoinReward(40));
    SettleRequests();
    EXPECT_EQ(GameData::notsendcoin(), 40);
    ServerDown();
    owner->StartCoroutine(Sync::ReportCoinReward(25));
    SettleRequests();
    EXPECT_EQ(GameData::notsendcoin(), 65);
    EXPECT_EQ(Toasts("Send coin"), 0);
    EXPECT_TRUE(Log::Contains("Sync: the coin reward was not delivered"));
    // The second reward found no server, so this list holds a single id, that of the 40 coins.
    std::vector<std::string> first = Keys(Seen("/api/plinkard/addGems"));

    // Each change goes again under the id it first left with: one the server did take before
    // its answer was lost is not taken twice.
    ServerUp();
    Answer("/api/plinkard/addGems", 200);
    Open("2_Home");
    SettleRequests();
    auto pushes = Seen("/api/plinkard/addGems");
    // One request from the first try and two from the home screen; the try made while the server
    // was down is not in its list.
    ASSERT_EQ(pushes.size(), 3u);
    std::vector<std::string> bodies{pushes[1].body, pushes[2].body};
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{
                          "username=player%40example.com&gemAmount=0&coinAmount=25",
                          "username=player%40example.com&gemAmount=0&coinAmount=40"}));
    std::vector<std::string> again = Keys({pushes[1], pushes[2]});
    EXPECT_NE(std::find(again.begin(), again.end(), first[0]), again.end());
    // The rewards go out as two requests and not as one of 65. A merged one would carry an id the
    // server has not seen, and would pay the 40 again if they had been taken the first time.
    EXPECT_NE(again[0], again[1]);
    EXPECT_EQ(GameData::notsendcoin(), 0);
    EXPECT_TRUE(Journal::Entries().empty());
}

TEST_F(SyncTest, AReportOnItsWayIsInTheStoredRecordBeforeItLeaves) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    Answer("/api/plinkard/addGems", 200, "", true);
    Owner()->StartCoroutine(Sync::ReportCoinReward(40));
    ASSERT_TRUE(AwaitHeld(1));
    // The game is killed here: what the file holds is what the next start sends.
    EXPECT_EQ(GameData::notsendcoin(), 40);
    // Read while the reply is still held, because a delivered change is removed from the journal.
    std::vector<std::string> stored = Ids();
    tls.Release();
    SettleRequests();
    // The stored id equals the one on the wire, so a start after a kill would repeat the same
    // request instead of making a new one.
    EXPECT_EQ(stored, Keys(Seen("/api/plinkard/addGems")));
    EXPECT_EQ(GameData::notsendcoin(), 0);
}

// A fresh coin reward differs from the pending sums, which wait for an account: it goes out with
// an empty username and no token, and a delivered one leaves nothing pending.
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
        // The first case ends with 40 pending and the flag raised; both are reset so the second
        // starts clean.
        GameData::notsendcoin(0);
        GameData::highscorenotsend(false);
        CommonUI::ToastLog().clear();
        Component* owner = Owner();
        owner->StartCoroutine(Sync::ReportCoinReward(40));
        owner->StartCoroutine(Sync::ReportBestScore());
        // The player leaves the result screen before any reply is in.
        run->DestroyImmediate(owner->gameObject);
        SettleRequests();
        // The routine's owner is gone by now, so settling the value must not depend on the
        // routine. The toasts are the part that goes with the owner.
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
    // A raised flag would make the home screen send this score once an account is stored.
    EXPECT_FALSE(GameData::highscorenotsend());
}

TEST_F(SyncTest, AFreeRewardReportsTheAmountGrantedAndKeepsItPendingWhenUndelivered) {
    ASSERT_TRUE(started);
    LogIn();
    Open("2_Home");
    Answer("/api/plinkard/addGems", 500);
    Component* owner = Owner();
    owner->StartCoroutine(Sync::ReportFreeReward(Currency::Gems, 3));
    owner->StartCoroutine(Sync::ReportFreeReward(Currency::Coins, 19));
    SettleRequests();
    auto pushes = Seen("/api/plinkard/addGems");
    ASSERT_EQ(pushes.size(), 2u);
    std::vector<std::string> bodies{pushes[0].body, pushes[1].body};
    // The two reports run side by side and may arrive in either order. Sorting puts the coin
    // report first, since "gemAmount=0" comes before "gemAmount=3".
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
    // Even a 401 marks the skins as sent, unlike the amounts, which need a 2xx. Only the missing
    // answer leaves them unsent. That case stands last because the server is not brought up again.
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
        // Starts from the opposite of the expected value, so a call that did not touch the flag
        // would fail the check.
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
    // Twenty-seven ones are the complete set, which needs no report even when marked unsent. The
    // shorter string is sent when it is not marked as sent.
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
        // The callback returns something other than the stored skins, so the body shows that its
        // result is what gets sent.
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

TEST_F(SyncTest, APurchaseIsAppliedOnlyOnTheServersYesAndKeptWhileTheOutcomeIsUnknown) {
    ASSERT_TRUE(started);
    // The reply carries the balances after the purchase: 500 coins less the price of 50 make 450.
    // They are taken over as they stand.
    const std::string yes = R"({"charged":true,"coins":450,"gems":0,"skins":"1001"})";
    // There are three outcomes. A 200 grants the skin, even with charged false, when the coins
    // stay at 500. A 409 refuses it and ends the matter. A 503, a 302 or no answer decides
    // nothing, so the purchase waits in the journal.
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool down;
        int coins;  // after
        bool owned, waiting;
        const char* toast;  // a part of it
    } cases[] = {
        {"yes", 200, yes, false, 450, true, false, nullptr},
        {"owned already", 200, R"({"charged":false,"coins":500,"gems":0,"skins":"1001"})", false,
         500, true, false, nullptr},
        {"refused", 409, "not enough coins", false, 500, false, false,
         "not enough coins (HTTP 409)"},
        {"unavailable", 503, "", false, 500, false, true, "HTTP status 503"},
        {"moved", 302, "", false, 500, false, true, "HTTP status 302"},
        {"no network", 200, yes, true, 500, false, true, "\nThe purchase is sent again later"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameData::DeleteAll();
        LogIn();
        GameData::Coin(500);
        Open("2_Home");
        // Lets the requests of the opened screen finish first, so that none of them mixes with the
        // purchase.
        SettleRequests();
        Answer("/api/plinkard/buySkin", c.status, c.body);
        if (c.down) ServerDown();
        CommonUI::ToastLog().clear();
        size_t before = Seen("/api/plinkard/buySkin").size();
        int applied = 0;
        // Skin 3 for 50 coins and no gems. The callback counts how often the purchase is applied,
        // which must be once or not at all.
        Owner()->StartCoroutine(Sync::BuySkin(3, 50, 0, [&] { ++applied; }));
        SettleRequests();
        EXPECT_EQ(GameData::Coin(), c.coins);
        EXPECT_EQ(GameData::BallUnlock(3), c.owned);
        EXPECT_EQ(applied, c.owned ? 1 : 0);
        EXPECT_EQ(Journal::Latest(JournalEntry::What::Purchase).has_value(), c.waiting);
        if (c.toast) {
            ASSERT_FALSE(CommonUI::ToastLog().empty());
            EXPECT_NE(CommonUI::ToastLog().back().find(c.toast), std::string::npos)
                << CommonUI::ToastLog().back();
        }
        // With the server down there is no request to look at, and before + 1 would not hold.
        if (!c.down) {
            auto sent = Seen("/api/plinkard/buySkin");
            ASSERT_EQ(sent.size(), before + 1);
            EXPECT_EQ(sent.back().body,
                      "username=player%40example.com&skin=3&coinAmount=50&gemAmount=0");
        }
        if (c.owned) {
            // The whole ownership follows, under an id of its own.
            EXPECT_EQ(GameData::Getskin(), "100100000000000000000000000");
            ASSERT_FALSE(Seen("/api/plinkard/setSkins").empty());
            EXPECT_EQ(Seen("/api/plinkard/setSkins").back().body,
                      "skins=100100000000000000000000000&username=player%40example.com");
        }
        if (!c.waiting) continue;
        // The next home screen sends the same purchase again under the same id before anything
        // is decided; the server's yes applies it once.
        ServerUp();
        Answer("/api/plinkard/buySkin", 200, yes);
        // Read before the home screen opens, because the server's yes removes the entry and its id
        // with it.
        std::string key = Journal::Latest(JournalEntry::What::Purchase)->id;
        Open("2_Home");
        SettleRequests();
        EXPECT_EQ(Seen("/api/plinkard/buySkin").back().Header("Idempotency-Key"), key);
        EXPECT_EQ(GameData::Coin(), 450);
        EXPECT_TRUE(GameData::BallUnlock(3));
        EXPECT_FALSE(Journal::Latest(JournalEntry::What::Purchase).has_value());
    }
}

}  // namespace
