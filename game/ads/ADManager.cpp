#include "ADManager.h"

#include "CommonUI.h"
#include "GameData.h"
#include "GameObject.h"
#include "Log.h"
#include "PlayManager.h"
#include "Ref.h"
#include "Sync.h"
#include "Template.h"

using namespace engine;

namespace {
AdsMediation& Package() {
    return AdsMediation::Instance();
}
}  // namespace

void ADManager::Awake() {
    // The rotation and the reports in flight outlive every scene.
    if (!gameObject->transform.parent()) DontDestroyOnLoad(gameObject);
    // A device that answered the consent question before loads its ads from the moment the
    // manager exists, so a caller that makes it to show an ad finds one. Without a stored
    // decision the first rewarded-video request asks for consent and initialises then.
    if (Package().IsConsentStored()) Package().Initialize();
}

void ADManager::ShowInterstitialAd() {
    Package().ShowInterstitial();
    Report(1, false);
}

void ADManager::ShowRewardedVideo(std::function<void(ShowAction)> result) {
    action = std::move(result);
    AdsMediation& ads = Package();
    if (!ads.IsConsentStored()) {
        ads.SetConsent(true);
        ads.Initialize();
    }
    if (ads.IsRewardedVideoAvailable()) {
        Ref<ADManager> self = this;
        ads.ShowRewardedVideo(Spads(chang), [self](bool completed) {
            if (ADManager* m = self.Get()) m->seavideo(completed);
        });
        changads();
    } else if (ads.IsInterstitialAvailable()) {
        // The reward is granted as the interstitial starts, not when it closes.
        ads.ShowInterstitial(Spads(chang));
        changads();
        finishShow();
    } else {
        Toast("Rewarded video is not ready at the moment! Please try again later!", 3);
        if (action) action(ShowAction::failed);
    }
}

void ADManager::seavideo(bool completed) {
    if (!completed) {
        if (action) action(ShowAction::failed);
        return;
    }
    if (action) action(ShowAction::Finished);
    Report(1, false);
}

void ADManager::finishShow() {
    if (action) action(ShowAction::Finished);
    Toast("Interstitial closed ", 1.5f);
    Report(1, false);
}

void ADManager::Checksend() {
    Report(GameData::watchNotsended(), true);
}

void ADManager::changads() {
    if (chang >= 4) chang = 0;
    chang += 1;
}

AdNetwork ADManager::Spads(int num) {
    return num == 3 || num == 4 ? AdNetwork::B : AdNetwork::A;
}

bool ADManager::IsReady() {
    return Package().IsInterstitialAvailable();
}

void ADManager::showbanner() {
    Package().ShowBanner(BannerPosition::Top, BannerType::Standard);
}

void ADManager::showbannerSmart() {
    Package().ShowBanner(BannerPosition::Top, BannerType::Smart);
}

void ADManager::hidbanner() {
    Package().HideBanner();
}

void ADManager::Report(int send, bool oldwatch) {
    StartCoroutine(Sending(send, oldwatch));
}

Routine ADManager::Sending(int send, bool oldwatch) {
    // The stored views are in the journal of unsent changes already; a new view joins it.
    return oldwatch ? Sync::PushPending(JournalEntry::What::AdViews) : Sync::ReportAdViews(send);
}

void ADManager::Toast(const char* text, float time) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr)
        ui->SetToast(text, time);
    else
        Log::Warning(std::string("ADManager: no shared UI for the toast \"") + text + "\"");
}

void ADManager::Fields(FieldVisitor& v) {
    v.Field("chang", chang);
}
