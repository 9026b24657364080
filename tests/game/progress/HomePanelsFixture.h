#pragma once
// The home screen's skin, shop and profile panels in a game run: the home scene loaded, the
// panels opened by their buttons, the ads stand-in's videos watched to their end in game time.
#include <string>

#include "../ScreenFixture.h"
#include "frame/GameData.h"
#include "home/CtrHome.h"
#include "platform/AdsStandIn.h"
#include "progress/CoinGem.h"
#include "progress/PanelBallSkin.h"
#include "progress/PanelMyPage.h"
#include "progress/PanelShop.h"
#include "progress/PopupBuy.h"

class HomePanelsFixture : public ScreenFixture {
protected:
    // A guest meets the account popup first, and plays on as a guest through its exit.
    void Home() {
        Open("2_Home");
        if (GameData::username().empty()) {
            ASSERT_TRUE(Tap("exit"));
        }
        Step(0.5);  // the set-up's frame and the home screen's fade-in
    }
    CtrHome* home() const { return engine::FindObjectOfType<CtrHome>(); }
    PopupBuy* popup() const { return home()->_PopupBuy.Get(); }
    PanelBallSkin* skins() const {
        return dynamic_cast<PanelBallSkin*>(home()->panelBallSkin.Get());
    }
    PanelShop* shop() const { return dynamic_cast<PanelShop*>(home()->panelShop.Get()); }
    PanelMyPage* page() const { return home()->panelMyPage.Get(); }
    PanelMyPageScroll* strip() const { return page()->panelMyPageScroll.Get(); }
    PanelBallSkinList* Entry(int id) const {
        return skins()->panelBallLists[static_cast<size_t>(id)].Get();
    }
    // Opens a panel by its home button and lets its fade-in end.
    void OpenPanel(const std::string& button) {
        ASSERT_TRUE(Tap(button));
        Step(0.6);
    }
    // The stand-in's card runs 5 s before the video counts as watched.
    void WatchAd() { Step(engine::AdsStandIn::kAdSeconds + 0.3); }
    bool Shown(const std::string& name) const {
        engine::GameObject* go = Find(name);
        return go && go->activeInHierarchy();
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) const {
        return go && go->activeInHierarchy();
    }
};
