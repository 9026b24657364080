#pragma once
// The one way into advertising: interstitials, rewarded videos with a result callback, banners,
// and the report of every ad view to the account server. The reward itself is the caller's.
// Rewarded videos alternate between two networks, A, A, B, B, and so on.
#include <functional>

#include "AdsMediation.h"
#include "Routine.h"
#include "ShowAction.h"
#include "Singleton.h"

class ADManager : public Singleton<ADManager> {
public:
    // The rotation counter, 1 to 4.
    int chang = 1;
    // The result callback of the latest rewarded-video request.
    std::function<void(ShowAction)> action;

    void Awake() override;

    // Shows an interstitial from whichever network the package picks, and reports one view.
    void ShowInterstitialAd();
    // Shows a rewarded video (or, when none is available, an interstitial) and calls `result`
    // with the outcome; `failed` with a toast when there is nothing to show.
    void ShowRewardedVideo(std::function<void(ShowAction)> result);
    // Reports the stored views of watchNotsended.
    void Checksend();
    // The report routine: `send` views, `oldwatch` when they are the stored ones.
    engine::Routine Sending(int send, bool oldwatch);
    void finishShow();
    void seavideo(bool completed);
    void changads();
    static engine::AdNetwork Spads(int num);
    // Whether the package has an interstitial available.
    bool IsReady();
    void showbanner();
    void showbannerSmart();
    void hidbanner();

    void Fields(engine::FieldVisitor& v) override;

private:
    void Toast(const char* text, float time);
    void Report(int send, bool oldwatch);
};
