// The ad placement manager over the ads stand-in: the network rotation, the interstitial
// fallback, consent and initialisation, and what each outcome hands the caller.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "ADManager.h"
#include "AdsStandIn.h"
#include "CommonUI.h"
#include "PlayManager.h"
#include "PlayerPrefs.h"
#include "SceneManager.h"

using namespace engine;

namespace {

class ADManagerTest : public GameRunFixture {
protected:
    ADManagerTest() : GameRunFixture(3) {
        PlayManager::Instance();
        SceneManager::LoadScene("2_Home");
        Frames(1);
    }

    AdsStandIn& ads() const { return AdsStandIn::Get(); }
    ADManager* manager() const { return ADManager::Instance(); }
    // Asks for a rewarded video; the outcome lands in `result` when it comes.
    void RequestVideo() {
        // An outcome left from an earlier request would otherwise pass for this one. The callback
        // may run inside ShowRewardedVideo or frames later.
        result.reset();
        manager()->ShowRewardedVideo([this](ShowAction a) { result = a; });
    }
    static const std::string& LastToast() {
        // Gives the returned reference something to point at when no toast has been logged.
        static const std::string none;
        return CommonUI::ToastLog().empty() ? none : CommonUI::ToastLog().back();
    }

    // Empty until the callback runs, which tells an ad still showing from one that failed.
    std::optional<ShowAction> result;
};

TEST_F(ADManagerTest, VideosRotateAABBAndARequestWithNothingToShowDoesNotMoveIt) {
    // The counter chang runs from 1 to 4 and back to 1: at 1 and 2 the video is A's, at 3 and 4
    // B's. Starting from 1, the Never turn is met at 3 and leaves it there, so the next video is
    // still the first of the B pair.
    struct Turn {
        AdsMode mode;
        const char* network;  // of the video shown, or "" for none
        int changAfter;
        ShowAction outcome;
    } steps[] = {
        {AdsMode::Always, "A", 2, ShowAction::Finished},
        {AdsMode::Always, "A", 3, ShowAction::Finished},
        {AdsMode::Never, "", 3, ShowAction::failed},
        {AdsMode::Always, "B", 4, ShowAction::Finished},
        {AdsMode::Always, "B", 1, ShowAction::Finished},
        {AdsMode::Always, "A", 2, ShowAction::Finished},
    };
    for (const Turn& s : steps) {
        SCOPED_TRACE(std::string("network ") + s.network);
        ads().Configure(s.mode, 1);
        size_t before = ads().Requests().size();
        RequestVideo();
        // Read before any frame runs: the counter moves with the request, not when the video ends.
        EXPECT_EQ(manager()->chang, s.changAfter);
        Step(AdsStandIn::kAdSeconds + 0.1);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, s.outcome);
        if (*s.network) {
            ASSERT_EQ(ads().Requests().size(), before + 1);
            EXPECT_EQ(ads().Requests().back().kind, "rewarded");
            EXPECT_EQ(ads().Requests().back().network, s.network);
        } else {
            EXPECT_EQ(ads().Requests().size(), before);
        }
    }
}

TEST_F(ADManagerTest, WithOnlyAnInterstitialTheCallerIsGrantedAtOnce) {
    ads().Configure(AdsMode::InterstitialOnly, 1);
    RequestVideo();
    ASSERT_TRUE(result.has_value()) << "granted as the interstitial starts";
    EXPECT_EQ(*result, ShowAction::Finished);
    // The trailing space belongs to the expected text.
    EXPECT_EQ(LastToast(), "Interstitial closed ");
    ASSERT_EQ(ads().Requests().size(), 1u);
    EXPECT_EQ(ads().Requests()[0].kind, "interstitial");
    EXPECT_EQ(ads().Requests()[0].network, "A");
    // The fallback uses up a turn of the rotation just as a video does.
    EXPECT_EQ(manager()->chang, 2);
    Step(AdsStandIn::kAdSeconds + 0.1);
    EXPECT_EQ(ads().Requests()[0].outcome, "closed");
}

TEST_F(ADManagerTest, NothingToShowToastsAndFails) {
    ads().Configure(AdsMode::Never, 1);
    RequestVideo();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, ShowAction::failed);
    EXPECT_EQ(LastToast(), "Rewarded video is not ready at the moment! Please try again later!");
    EXPECT_EQ(manager()->chang, 1);
    EXPECT_TRUE(ads().Requests().empty());
}

TEST_F(ADManagerTest, AVideoEndedBeforeItsEndFails) {
    struct Case {
        const char* name;
        AdsMode mode;
        bool closeEarly;
    } cases[] = {{"skipped by the viewer", AdsMode::Skip, false},
                 {"closed by the player", AdsMode::Always, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads().Configure(c.mode, 1);
        RequestVideo();
        Step(2);
        EXPECT_FALSE(result.has_value()) << "still showing";
        if (c.closeEarly) {
            ASSERT_NE(ads().Card(), nullptr);
            ads().Card()->Close();
        }
        // The two seconds already run plus a full ad length go past the end in both cases, so the
        // outcome has come whichever way the ad ended.
        Step(AdsStandIn::kAdSeconds);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, ShowAction::failed);
        EXPECT_EQ(ads().Requests().back().outcome, "skipped");
        EXPECT_FALSE(ads().IsShowing());
    }
}

TEST_F(ADManagerTest, TheFirstVideoStoresConsentAndInitialisesBeforeAskingForAVideo) {
    ASSERT_FALSE(PlayerPrefs::HasKey(AdsStandIn::kConsentKey));
    ADManager* m = manager();
    Frames(2);
    EXPECT_FALSE(ads().IsInitialized()) << "no decision stored, so nothing at start";
    RequestVideo();
    std::vector<std::string> calls = ads().Calls();
    // The first check is the one made when the home screen created the manager. Consent has to be
    // stored before Initialize, and Initialize has to come before the package is asked for a
    // video.
    std::vector<std::string> expected = {"IsConsentStored",          "IsConsentStored",
                                         "SetConsent(true)",         "Initialize",
                                         "IsRewardedVideoAvailable", "ShowRewardedVideo(A)"};
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(PlayerPrefs::GetInt(AdsStandIn::kConsentKey), 1);

    // The next launch finds the decision and initialises as the manager is made.
    Step(AdsStandIn::kAdSeconds + 0.1);
    ads().Reset();
    Destroy(m->gameObject);
    Frames(1);
    ADManager::ResetForNewRun();
    manager();
    Frames(1);
    EXPECT_TRUE(ads().IsInitialized());
    // No SetConsent this time: the decision is already there.
    EXPECT_EQ(ads().Calls(), (std::vector<std::string>{"IsConsentStored", "Initialize"}));
}

TEST_F(ADManagerTest, AnInterstitialBeforeAnyInitialisationIsStillPassedOn) {
    // The home screen made the manager, which found no consent decision and left the package.
    EXPECT_EQ(ads().Calls(), (std::vector<std::string>{"IsConsentStored"}));
    manager()->ShowInterstitialAd();
    // Initialize is missing from the log: showing an interstitial neither stores consent nor
    // starts the package.
    EXPECT_EQ(ads().Calls(), (std::vector<std::string>{"IsConsentStored", "ShowInterstitial"}));
    ASSERT_EQ(ads().Requests().size(), 1u);
    EXPECT_EQ(ads().Requests()[0].network, "any");
    EXPECT_EQ(ads().Requests()[0].outcome, "unavailable") << "the package had nothing loaded";
}

TEST_F(ADManagerTest, BannersShowAtTheTopAndHide) {
    manager();
    Frames(1);
    // Drops the call logged while the home screen opened, so the list below begins with
    // Initialize.
    ads().Reset();
    ads().Initialize();
    manager()->showbanner();
    EXPECT_TRUE(ads().IsBannerShown());
    manager()->showbannerSmart();
    EXPECT_TRUE(ads().IsBannerShown());
    manager()->hidbanner();
    Frames(1);
    EXPECT_FALSE(ads().IsBannerShown());
    EXPECT_EQ(ads().Calls(), (std::vector<std::string>{"Initialize", "ShowBanner(standard)",
                                                       "ShowBanner(smart)", "HideBanner"}));
}

TEST_F(ADManagerTest, RandomAdsRepeatForTheSameSeed) {
    ads().Initialize();
    // Configure restarts the draws from the seed, so two runs of this can be compared.
    auto draw = [this](uint32_t seed) {
        ads().Configure(AdsMode::Random, seed);
        std::vector<bool> seen;
        for (int i = 0; i < 16; ++i) {
            seen.push_back(ads().IsRewardedVideoAvailable());
            EXPECT_EQ(ads().IsRewardedVideoAvailable(), seen.back()) << "drawn once per ad";
            // Showing uses the ad up; the next query draws again.
            if (seen.back()) {
                ads().ShowRewardedVideo(AdNetwork::A, {});
                // Closed at once so that no ad is still showing when the next pass asks.
                ads().Card()->Close();
            }
        }
        return seen;
    };
    std::vector<bool> first = draw(5);
    EXPECT_EQ(draw(5), first);
    // A sequence of one value would repeat trivially, so both outcomes have to turn up among the
    // 16.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

}  // namespace
