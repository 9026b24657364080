#pragma once
// The ads mediation package of this desktop build. No ad network is reachable here, so the
// setting --ads (BRICKS_ADS) decides what is available and how a video ends:
//   always            interstitials and rewarded videos are available and watched to the end
//   never             nothing is available
//   interstitial-only only interstitials are available
//   skip              both are available; a rewarded video is closed before its end
//   random            availability and outcome drawn from a generator seeded by --seed
// Consent is kept in the preferences store. A shown ad is a full-screen "Advertisement" card
// (AdCard) with a countdown of kAdSeconds of real time and a close button; closing it early means
// the video was not watched to the end. Headless the card is not drawn but runs the same time.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/Ref.h"
#include "platform/AdCard.h"
#include "platform/AdsMediation.h"
#include "platform/AdsMode.h"

namespace engine {

class GameObject;

class AdsStandIn : public AdsMediation {
public:
    using Mode = AdsMode;
    static constexpr float kAdSeconds = 5;
    static constexpr const char* kConsentKey = "AdsConsent";

    // One show request and how it ended: kind "interstitial" or "rewarded"; network "A", "B" or
    // "any"; outcome "showing", then "closed" (an interstitial), "watched" or "skipped" (a
    // rewarded video), or "unavailable" / "busy" when nothing was shown.
    struct Request {
        std::string kind, network, outcome;
    };

    static AdsStandIn& Get();
    void Configure(Mode mode, uint32_t seed);
    Mode mode() const { return currentMode; }
    // A new run: defaults (always, seed 1), not initialised, nothing shown or recorded.
    void Reset();

    const std::vector<Request>& Requests() const { return requests; }
    // Every operation the game called, in order ("SetConsent(true)", "Initialize",
    // "IsRewardedVideoAvailable", "ShowRewardedVideo(A)"...), the latest 200.
    const std::vector<std::string>& Calls() const { return calls; }
    bool IsInitialized() const { return initialized; }
    bool IsShowing() const { return card.Get() != nullptr; }
    // The card on screen, if any (tests close it as the player would).
    AdCard* Card() const { return card.Get(); }
    bool IsBannerShown() const;

    bool IsConsentStored() override;
    void SetConsent(bool consent) override;
    void Initialize() override;
    bool IsInterstitialAvailable() override;
    bool IsRewardedVideoAvailable() override;
    void ShowInterstitial(std::function<void()> closed = {}) override;
    void ShowInterstitial(AdNetwork network, std::function<void()> closed = {}) override;
    void ShowRewardedVideo(AdNetwork network, std::function<void(bool)> completed) override;
    void ShowBanner(BannerPosition position, BannerType type) override;
    void HideBanner() override;

private:
    enum class Kind { Interstitial, Rewarded };
    void Call(std::string what);
    // Whether an ad of this kind is loaded; in random mode drawn once per load.
    bool Loaded(Kind kind);
    void Show(Kind kind, const char* network, std::function<void(bool)> done);
    void HideBannerNow();

    Mode currentMode = Mode::Always;
    std::mt19937 draws{1};
    bool initialized = false;
    // Random mode: -1 not drawn yet, else 0 or 1, until a show uses the ad up.
    int drawnInterstitial = -1, drawnRewarded = -1;
    std::vector<Request> requests;
    std::vector<std::string> calls;
    Ref<AdCard> card;
    Ref<GameObject> banner;
};

}  // namespace engine
