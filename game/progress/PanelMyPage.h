#pragma once
// The profile page: the player's record (info mode) and the strip of profile icons to choose or
// buy from (icon mode). The back key in icon mode goes back to info mode; in info mode it closes.
#include <functional>

#include "CanvasGroup.h"
#include "GameObject.h"
#include "Image.h"
#include "PanelBase.h"
#include "PanelMyPageScroll.h"
#include "Ref.h"
#include "Slider.h"
#include "Text.h"

class PanelMyPage : public PanelBase {
public:
    void SetMyPage();
    void Open() override;
    void Close() override;
    // true: info mode; false: icon mode.
    void SetInfoGroup(bool value);
    void Click_ChangeIcon();
    void LogoutBTN();

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textBestScore;
    engine::Ref<engine::Text> textTurn;
    engine::Ref<engine::Text> textLevel;
    engine::Ref<engine::Text> textCountPlay;
    engine::Ref<engine::Text> textCountBreakBricks;
    engine::Ref<engine::Text> textCountAllClear;
    engine::Ref<engine::Text> textCountLuckyBonus;
    engine::Ref<engine::Text> textCountHighestCombo;
    engine::Ref<engine::Text> adsWathced;
    engine::Ref<engine::Slider> sliderExpBar;
    engine::Ref<engine::CanvasGroup> myInfoGroup;
    // The name and level at the top of the info, where icon mode's buttons come: they give way,
    // while the record under them stays in view, dimmed.
    engine::Ref<engine::CanvasGroup> identityGroup;
    static constexpr float kIconModeInfoAlpha = 0.45f;
    engine::Ref<engine::GameObject> btnChange;
    engine::Ref<engine::GameObject> iconButtons;
    engine::Ref<PanelMyPageScroll> panelMyPageScroll;

    // The home screen's player-info box refresh (MyInfo::SetMyInfo), set by the home scene.
    std::function<void()> refreshMyInfo;
};
