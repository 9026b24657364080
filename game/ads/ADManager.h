#pragma once
// The one way into advertising. No advertisement can be shown yet: an interstitial is skipped and
// a rewarded video reports that none is ready.
#include <functional>

#include "ShowAction.h"
#include "Singleton.h"

class ADManager : public Singleton<ADManager> {
public:
    void ShowInterstitialAd();
    // Calls `result` once with the outcome.
    void ShowRewardedVideo(std::function<void(ShowAction)> result);
};
