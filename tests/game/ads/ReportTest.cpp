// The report of ad views to a real account server on 127.0.0.1: the challenge exchange, the
// report, and what a delivered report changes in the stored record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "ADManager.h"
#include "AdsStandIn.h"
#include "CommonUI.h"
#include "CredentialStore.h"
#include "GameData.h"
#include "GameSettings.h"
#include "HttpClient.h"
#include "PlayManager.h"
#include "SceneManager.h"
#include "TempFolder.h"
#include "TlsTestServer.h"
#include "WireFormat.h"

using namespace engine;

namespace {

// Runs the game's ad reporting against a local TLS server and checks both what went over the wire
// and what changed in the stored record. A test sets the stored counts and the server's answers,
// triggers a report through ADManager, lets SettleRequests run frames until the client is idle,
// then compares Hits with the expected requests. The server's handlers append to hits under the
// mutex, and read challengeBody and reportStatus when a request arrives, so a test changes those
// two between settled rounds. A delivered report takes two requests, the challenge GET and then
// the POST.
class ReportTest : public GameRunFixture {
protected:
    ReportTest()
        : GameRunFixture(3),
          credentials(credentialFolder.path),
          savedUrl(GameSettings::Get().serverUrl) {
        PlayerPrefs::SetCredentials(&credentials);
        tls.server->Get("/api/tallyvest/AskForKey",
                        [this](const httplib::Request& req, httplib::Response& res) {
                            Keep("GET " + req.target, req.get_header_value("Authorization"), "");
                            res.set_content(challengeBody, "text/plain");
                        });
        tls.server->Post("/api/tallyvest/AdsWatched",
                         [this](const httplib::Request& req, httplib::Response& res) {
                             Keep("POST " + req.target, req.get_header_value("Authorization"),
                                  req.body, req.get_header_value("Idempotency-Key"));
                             // The hit is kept before the status is chosen, so a refused report
                             // still counts as a request the server saw.
                             res.status = reportStatus;
                         });
        started = tls.Start();
        // The address is read after Start, and the client is configured before the home scene
        // loads, so requests from that scene already meet the test server.
        GameSettings::Get().serverUrl = tls.url();
        HttpConfig config;
        config.caFile = tls.certificates.caFile;
        config.connectTimeout = 5;
        config.requestTimeout = 10;
        HttpClient::Current()->Configure(config);
        PlayManager::Instance();
        SceneManager::LoadScene("2_Home");
        Frames(1);
    }
    ~ReportTest() override {
        // The client and its open connections go first, so the server need not wait them out.
        run.reset();
        credentials.Remove("token");
        // The settings object outlives the fixture; without this a later test would call a server
        // that has gone.
        GameSettings::Get().serverUrl = savedUrl;
    }

    void LogIn() {
        GameData::username("player@example.com");
        // The stored token includes the "Bearer " prefix, and the tests expect the Authorization
        // header to equal this string unchanged.
        GameData::token("Bearer t0k3n");
    }
    // Frames until every request has been answered and handed over (at most 10 s of real time).
    void SettleRequests() {
        HttpClient* http = HttpClient::Current();
        // 1000 rounds with waits of up to 0.01 s give the 10 s limit. Running out of rounds fails
        // nothing here; the caller's own checks on the hits have to show it.
        for (int i = 0; i < 1000; ++i) {
            Frames(1);
            if (http->InFlight() == 0) {
                Frames(2);  // the routine's next step may start another
                if (http->InFlight() == 0) return;
            }
            http->AwaitFinished(0.01);
        }
    }
    // The line is the method and the target with its query. The key is the Idempotency-Key header,
    // left empty for the challenge GET.
    struct Hit {
        std::string line, authorization, body, key;
    };
    void Keep(std::string line, std::string authorization, std::string body, std::string key = "") {
        std::lock_guard lock(mutex);
        hits.push_back(
            {std::move(line), std::move(authorization), std::move(body), std::move(key)});
    }
    std::vector<Hit> Hits() {
        // Returns a copy made under the lock, so a test can index it while the server's threads
        // may still append.
        std::lock_guard lock(mutex);
        return hits;
    }
    // The expected form body, compared as one string, so field order, spelling and escaping all
    // count. The key is computed with WireFormat::ChallengeKey, so the tests pin which challenge
    // was used and not the arithmetic behind it.
    static std::string ReportBody(int amount, int challenge) {
        return "username=player%40example.com&adsAmount=" + std::to_string(amount) +
               "&key=" + std::to_string(WireFormat::ChallengeKey(challenge)) +
               "&permiumTimeInMilliSeconds=0";
    }
    static bool Toasted(const std::string& text) {
        for (const std::string& t : CommonUI::ToastLog())
            if (t == text) return true;
        return false;
    }

    TempFolder credentialFolder{"bricks-ads"};
    CredentialStore credentials;
    std::string savedUrl;
    TlsTestServer tls;
    bool started = false;
    std::string challengeBody = "12345";
    int reportStatus = 200;
    std::mutex mutex;
    std::vector<Hit> hits;
};

TEST_F(ReportTest, AnInterstitialReportsOneViewThroughTheChallenge) {
    ASSERT_TRUE(started);
    LogIn();
    // Starting from 4 tells an increment to 5 apart from a count that was simply set to 1.
    GameData::Watch(4);
    ADManager::Instance()->ShowInterstitialAd();
    SettleRequests();
    std::vector<Hit> seen = Hits();
    // Asserted rather than expected, because the lines below index both hits.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].line, "GET /api/tallyvest/AskForKey?username=player%40example.com");
    EXPECT_EQ(seen[0].authorization, "Bearer t0k3n");
    EXPECT_EQ(seen[1].line, "POST /api/tallyvest/AdsWatched");
    EXPECT_EQ(seen[1].authorization, "Bearer t0k3n");
    EXPECT_EQ(seen[1].body, ReportBody(1, 12345));
    EXPECT_EQ(GameData::Watch(), 5);
    EXPECT_TRUE(Toasted("Send watch is Success"));
}

TEST_F(ReportTest, ChecksendReportsTheStoredViewsAndClearsThemOnceDelivered) {
    ASSERT_TRUE(started);
    LogIn();
    // Three waiting views travel in one report with an amount of 3, yet the watch count rises by
    // one, from 10 to 11.
    GameData::watchNotsended(3);
    GameData::Watch(10);
    ADManager::Instance()->Checksend();
    SettleRequests();
    std::vector<Hit> seen = Hits();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].body, ReportBody(3, 12345));
    EXPECT_EQ(GameData::Watch(), 11) << "one more, whatever the number reported";
    EXPECT_EQ(GameData::watchNotsended(), 0);
}

TEST_F(ReportTest, AChallengeThatIsNoNumberOrAReportNotDeliveredChangesNothing) {
    ASSERT_TRUE(started);
    struct Case {
        const char* challenge;
        int status;
        // One request means the challenge was refused and no report followed; two mean the report
        // was sent but answered with an error. 4294967296 is 2^32, one more than 32 bits can hold.
        size_t requests;
    } cases[] = {
        {"", 200, 1},  {"{\"key\": 12}", 200, 1}, {"4294967296", 200, 1}, {" -77 \n", 401, 2},
        {"5", 500, 2},
    };
    LogIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("challenge \"") + c.challenge + "\", status " +
                     std::to_string(c.status));
        challengeBody = c.challenge;
        reportStatus = c.status;
        // Hits pile up over the cases, so each case is judged by the difference from this count.
        size_t before = Hits().size();
        // The record is set again for each case, so a change made by one cannot hide in the next.
        GameData::watchNotsended(3);
        GameData::Watch(10);
        CommonUI::ToastLog().clear();
        ADManager::Instance()->Checksend();
        SettleRequests();
        EXPECT_EQ(Hits().size() - before, c.requests);
        EXPECT_EQ(GameData::Watch(), 10);
        EXPECT_EQ(GameData::watchNotsended(), 3);
        EXPECT_FALSE(Toasted("Send watch is Success"));
    }
    // The challenge is read with its sign and white space.
    EXPECT_EQ(Hits()[4].body, ReportBody(3, -77));
}

TEST_F(ReportTest, AViewNotDeliveredWaitsAndGoesAgainUnderItsIdWithAFreshChallenge) {
    ASSERT_TRUE(started);
    LogIn();
    reportStatus = 503;
    ADManager::Instance()->ShowInterstitialAd();
    SettleRequests();
    EXPECT_EQ(GameData::watchNotsended(), 1) << "the view is kept, not lost";
    challengeBody = "777";
    reportStatus = 200;
    ADManager::Instance()->Checksend();
    SettleRequests();
    std::vector<Hit> seen = Hits();
    // Two rounds of GET and POST: index 1 is the report answered with 503 and index 3 is its
    // repeat.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(WireFormat::IsKey(seen[1].key));
    // The same id on both attempts lets a server recognise a repeat of a view it may already have
    // counted, while the body carries the key of the new challenge.
    EXPECT_EQ(seen[3].key, seen[1].key);
    EXPECT_EQ(seen[3].body, ReportBody(1, 777));
    EXPECT_EQ(GameData::watchNotsended(), 0);
    // Two attempts count one view, since the watch count moves on delivery.
    EXPECT_EQ(GameData::Watch(), 1);
}

TEST_F(ReportTest, ManyStoredViewsGoInReportsTheServerTakes) {
    ASSERT_TRUE(started);
    LogIn();
    GameData::watchNotsended(2500);
    ADManager::Instance()->Checksend();
    SettleRequests();
    std::vector<std::string> bodies;
    for (const Hit& h : Hits())
        if (h.line == "POST /api/tallyvest/AdsWatched") bodies.push_back(h.body);
    // Sorted so that the order of arrival does not matter. As text "1000" comes before "500",
    // which gives the expected order of 1000, 1000, 500.
    std::sort(bodies.begin(), bodies.end());
    EXPECT_EQ(bodies, (std::vector<std::string>{ReportBody(1000, 12345), ReportBody(1000, 12345),
                                                ReportBody(500, 12345)}));
    EXPECT_EQ(GameData::watchNotsended(), 0);
}

TEST_F(ReportTest, NobodyLoggedInReportsAndKeepsNothing) {
    ASSERT_TRUE(started);
    // LogIn is left out on purpose. Both the new view and the two stored ones must send nothing,
    // and the new one must not raise the stored count to 3.
    GameData::watchNotsended(2);
    ADManager::Instance()->ShowInterstitialAd();
    ADManager::Instance()->Checksend();
    SettleRequests();
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(GameData::watchNotsended(), 2);
    EXPECT_EQ(GameData::Watch(), 0);
}

TEST_F(ReportTest, AVideoReportsOnlyWhenWatchedToItsEnd) {
    ASSERT_TRUE(started);
    LogIn();
    struct Case {
        AdsMode mode;
        // Two requests are the challenge and the report; a skipped video must not even ask for a
        // challenge.
        size_t requests;
    } cases[] = {{AdsMode::Skip, 0}, {AdsMode::InterstitialOnly, 2}, {AdsMode::Always, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(AdsModeName(c.mode));
        AdsStandIn::Get().Configure(c.mode, 1);
        size_t before = Hits().size();
        ADManager::Instance()->ShowRewardedVideo([](ShowAction) {});
        // Steps just past the ad's length so that a playing video reaches its end before the
        // requests are awaited.
        Step(AdsStandIn::kAdSeconds + 0.1);
        SettleRequests();
        EXPECT_EQ(Hits().size() - before, c.requests);
    }
}

}  // namespace
