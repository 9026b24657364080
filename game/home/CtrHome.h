#pragma once
// The home screen's controller: shows the player's info and the wallet, opens the side panels
// and the start panel, slides the settings sheet in and out, opens the three links and offers
// the exit popup on the back key.
#include "CanvasGroup.h"
#include "CtrBase.h"
#include "GameObject.h"
#include "Image.h"
#include "MyInfo.h"
#include "PanelBase.h"
#include "PanelMyPage.h"
#include "PanelStart.h"
#include "PopupBuy.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Text.h"

class CtrHome : public CtrBase {
public:
    // The home controller of the loaded scene (PlayManager's current controller), or nullptr.
    static CtrHome* Current();

    // Records itself as the current controller and lets the panels switch the screen.
    void Awake() override;
    // Replaces the base start step: runs the set-up.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetData();
    // value true shows the home screen (fading `targetGroup`, a closing panel, out first); false
    // hides it, then shows `targetGroup` if given. Both take `t` seconds.
    void SetHomeUI(bool value, engine::CanvasGroup* targetGroup, float t);
    // Shrinks the home screen behind a sheet (false) or restores it (true).
    void SetHomeUI(bool value);
    void SetMyInfoMyPage();
    // The account popup (log in, register or log out) and the nickname panel, unless a popup is
    // up already.
    void OpenAccount();
    void Click_NickName();

    void ClickPlay();
    void Click_MyPage();
    void Click_Ball();
    void Click_Ranking();
    void Click_Shop();
    void Click_Settings();
    void Click_Review();
    void Click_OtherGames();
    void Click_Facebook();

    // The pending reports of the deferred sync: coins (type 1) or gems (type 0), and the best
    // score.
    engine::Routine send(int type);
    engine::Routine sendscore();

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::RectTransform> panelSetting;
    engine::Ref<engine::ui::Image> settingDim;
    bool isOpenSetting = false;
    engine::Ref<engine::CanvasGroup> canvasGroupHome;
    engine::Ref<MyInfo> _MyInfo;
    float posOpenY = -180;
    float posCloseY = -930;
    engine::Ref<engine::GameObject> lockScreen;
    engine::Ref<PanelStart> panelStart;
    engine::Ref<PanelMyPage> panelMyPage;
    engine::Ref<PanelBase> panelRanking;
    engine::Ref<PanelBase> panelBallSkin;
    engine::Ref<PanelBase> panelShop;
    engine::Ref<PopupBuy> _PopupBuy;
    // The best score under the title; a login or a logout changes it while the screen stays.
    engine::Ref<engine::Text> textBestScore;

private:
    engine::Routine SetMyInfoMyPageCo();
    void OpenLink(const std::string& url);
};
