#pragma once
// The ads mediation package as the game sees it: consent, initialisation, availability, and
// showing interstitials, rewarded videos and banners. Instance() is the package's single
// instance: the one installed, or else the setting-driven stand-in (AdsStandIn).
// Main thread only. Callbacks run later, on the main thread, from the frame loop.
#include <functional>

namespace engine {

// Two of the networks configured in the package.
enum class AdNetwork { A, B };
enum class BannerPosition { Top, Bottom };
enum class BannerType { Standard, Smart };

class AdsMediation {
public:
    virtual ~AdsMediation() = default;

    static AdsMediation& Instance();
    // Replaces the package for this run; null goes back to the stand-in. Not owned: it must
    // outlive its use.
    static void Install(AdsMediation* package);

    virtual bool IsConsentStored() = 0;
    virtual void SetConsent(bool consent) = 0;
    // Ads become loadable.
    virtual void Initialize() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    // The package picks the network. `closed` (may be empty) runs when the ad goes away.
    virtual void ShowInterstitial(std::function<void()> closed = {}) = 0;
    virtual void ShowInterstitial(AdNetwork network, std::function<void()> closed = {}) = 0;
    // `completed` runs once when the video ends: true when it was watched to the end.
    virtual void ShowRewardedVideo(AdNetwork network, std::function<void(bool)> completed) = 0;
    virtual void ShowBanner(BannerPosition position, BannerType type) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace engine
