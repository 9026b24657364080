#include "PanelShop.h"

#include "ADManager.h"
#include "AdsMediation.h"
#include "GameData.h"
#include "GameObject.h"
#include "GetItem.h"
#include "Log.h"
#include "PrefsBatch.h"
#include "ProgressUi.h"
#include "Sync.h"
#include "Time.h"

using namespace engine;

void PanelShop::Start() {
    if (GetItem* fly = GetItem::Shared()) fly->MakePools();
}

void PanelShop::Open() {
    SetFreeButton();
    PanelBase::Open();
}

void PanelShop::SetFreeButton() {
    AdsMediation& ads = AdsMediation::Instance();
    float now = Time::time();
    // A device that never answered the consent question has loaded no ads yet: the first tap
    // asks for a video, which gives the consent and starts the package (see ADManager), so the
    // buttons take it rather than staying dark for ever.
    bool enabled = !ads.IsConsentStored() || ads.IsRewardedVideoAvailable() ||
                   (ads.IsInterstitialAvailable() && now > timAds + 30);
    if (enabled) timAds = now;
    SetButtons(enabled);
}

void PanelShop::offbuton() {
    SetButtons(false);
}

void PanelShop::SetButtons(bool enabled) {
    for (const Ref<CanvasGroup>& ref : freeList)
        if (CanvasGroup* g = ref.Get()) {
            g->alpha = enabled ? 1.f : 0.5f;
            g->interactable = g->blocksRaycasts = enabled;
        }
}

void PanelShop::Click_Free(int type) {
    offbuton();
    ADManager* ads = ADManager::Instance();
    if (!ads) return;
    Ref<PanelShop> self = this;
    ads->ShowRewardedVideo([self, type](ShowAction result) {
        PanelShop* shop = self.Get();
        if (!shop) return;
        if (result != ShowAction::Finished) {
            ProgressUi::Toast("fail to watch");
        } else {
            bool gem = type == 0;
            size_t slot = gem ? 0 : 1;
            GameObject* button = slot < shop->freeList.size() && shop->freeList[slot]
                                     ? shop->freeList[slot]->gameObject
                                     : nullptr;
            Vector2 from = GetItem::CanvasPoint(button);
            // The reward is stored by the fly-in before the report starts, so a report that
            // fails leaves it granted (and pending).
            GetItem* fly = GetItem::Shared();
            PrefsBatch batch;  // the reward and its report's entry together
            if (gem && fly)
                fly->GetGem(shop->freeGemValue, from);
            else if (fly)
                fly->GetCoin(shop->freeCoinValue, from);
            else if (gem)  // a screen without the shared UI still pays
                GameData::AddGem(shop->freeGemValue, "reward");
            else
                GameData::AddCoin(shop->freeCoinValue, "reward");
            if (ProgressUi::LoggedIn()) shop->StartCoroutine(shop->senddata(gem ? 0 : 1));
            ProgressUi::Toast(gem ? "Gem added" : "coin added");
            if (shop->refreshMyInfo) shop->refreshMyInfo();
        }
        shop->SetFreeButton();
    });
}

Routine PanelShop::senddata(int type) {
    // What the device granted, so the next login's balances from the server agree with it.
    if (type != 0 && type != 1) return {};
    return type == 0 ? Sync::ReportFreeReward(Currency::Gems, freeGemValue)
                     : Sync::ReportFreeReward(Currency::Coins, freeCoinValue);
}

void PanelShop::Fields(FieldVisitor& v) {
    PanelBase::Fields(v);
    v.Field("freeGemValue", freeGemValue);
    v.Field("freeCoinValue", freeCoinValue);
    v.Field("timAds", timAds);
}
