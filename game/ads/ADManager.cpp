#include "ADManager.h"

#include "CommonUI.h"
#include "PlayManager.h"

void ADManager::ShowInterstitialAd() {}

void ADManager::ShowRewardedVideo(std::function<void(ShowAction)> result) {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->commonUI)
        pm->commonUI->SetToast("Rewarded video is not ready at the moment! Please try again later!",
                               3);
    if (result) result(ShowAction::failed);
}
