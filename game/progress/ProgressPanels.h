#pragma once
// The home screen's skin, shop and profile panels and the purchase popup, laid out into a home
// canvas by the home scene's builder.
#include <functional>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "progress/PanelBallSkin.h"
#include "progress/PanelMyPage.h"
#include "progress/PanelShop.h"
#include "progress/PopupBuy.h"

namespace ProgressPanels {

struct Built {
    PanelBallSkin* ballSkin = nullptr;
    PanelShop* shop = nullptr;
    PanelMyPage* myPage = nullptr;
    PopupBuy* popupBuy = nullptr;
};

// `refreshMyInfo` refreshes the home screen's player-info box (shop reward, closing the profile).
// The popup is built last, so it covers the panels.
Built Build(engine::Scene& scene, engine::GameObject* canvas, std::function<void()> refreshMyInfo);

}  // namespace ProgressPanels
