#pragma once
// The home screen's shop: a free gem reward and a free coin reward, each paid after an
// advertisement. The two buttons take touches only while an advertisement can be shown; with only
// interstitials ready they come back at most once every 30 s of game time.
#include <functional>
#include <vector>

#include "core/Ref.h"
#include "core/Routine.h"
#include "frame/PanelBase.h"
#include "ui/CanvasGroup.h"

class PanelShop : public PanelBase {
public:
    // The fly-in's pools are made with the home scene.
    void Start() override;
    void Open() override;
    void SetFreeButton();
    // type 0: the gem reward; any other: the coin reward.
    void Click_Free(int type);
    void offbuton();
    // The reward's report to the account server, with the amount granted (type 0 gems, 1 coins).
    engine::Routine senddata(int type);

    void Fields(engine::FieldVisitor& v) override;

    // The home screen's player-info box refresh (MyInfo::SetMyInfo), set by the home scene.
    std::function<void()> refreshMyInfo;
    int freeGemValue = 3;
    int freeCoinValue = 19;
    float timAds = 30;
    // The free buttons: 0 gems, 1 coins.
    std::vector<engine::Ref<engine::CanvasGroup>> freeList;

private:
    void SetButtons(bool enabled);
};
