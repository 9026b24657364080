#include "home/CtrHome.h"

#include "ads/ADManager.h"
#include "core/Resources.h"
#include "core/Template.h"
#include "frame/Data.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "home/Login.h"
#include "input/Input.h"
#include "online/Sync.h"
#include "platform/LinkOpener.h"
#include "progress/CoinGem.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
void Effect(std::string_view clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
CoinGem* Wallet() {
    return CoinGem::Shared();
}
// The controller whose hook the panels call; a home scene loaded over a home scene replaces it
// before the old one is gone.
Ref<CtrHome> hookOwner;
}  // namespace

CtrHome* CtrHome::Current() {
    PlayManager* pm = PlayManager::Instance();
    return pm ? dynamic_cast<CtrHome*>(pm->currentBase()) : nullptr;
}

void CtrHome::Awake() {
    CtrBase::Awake();
    Ref<CtrHome> self = this;
    hookOwner = this;
    PanelBase::setHomeUI = [self](bool showHome, PanelBase* panel) {
        if (CtrHome* home = self.Get())
            home->SetHomeUI(showHome, panel ? panel->canvasGroup.Get() : nullptr, 0.25f);
    };
}

void CtrHome::OnDestroy() {
    if (hookOwner.Get() == this || !hookOwner) PanelBase::setHomeUI = nullptr;
}

void CtrHome::Start() {
    // The ad manager is made on the first visit of each run, so the ads of a device that gave
    // its consent before are loading before the shop asks whether one is ready.
    ADManager::Instance();
    SetData();
}

void CtrHome::SetData() {
    SetHomeUI(false, nullptr, 0);
    if (CoinGem* w = Wallet()) {
        w->SetCoin();
        w->SetGem();
        // A start panel or sheet left open when a game began left the wallet small.
        w->SetLargeSize();
    }
    bool loggedIn = !GameData::username().empty();
    if (loggedIn) {
        // Everything the server has not confirmed, each under the id it first left with, then
        // the login: one the server took already but whose answer was lost is answered from its
        // receipt, so the login's balances count it once.
        StartCoroutine(send(1));
        StartCoroutine(send(0));
        StartCoroutine(sendscore());
        StartCoroutine(Sync::PushPending(JournalEntry::What::Skins));
        StartCoroutine(Sync::PushPending(JournalEntry::What::Purchase));
        StartCoroutine(Login::LoginApp());
    }
    if (MyInfo* info = _MyInfo.Get()) info->SetMyInfo();
    if (PanelBase* p = panelRanking.Get()) p->UIReset();
    if (PanelStart* p = panelStart.Get()) p->UIReset();
    if (PanelBase* p = panelMyPage.Get()) p->UIReset();
    if (PanelBase* p = panelBallSkin.Get()) p->UIReset();
    if (PopupBuy* p = _PopupBuy.Get()) p->UIReset();
    // Nobody logged in meets the account popup; its exit button plays on as a guest.
    if (loggedIn)
        SetMyInfoMyPage();
    else
        OpenAccount();
}

void CtrHome::OpenAccount() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isPopupOn) return;
    Instantiate(Resources::LoadTemplate("Popup/Popup_InputName"), {}, 0);
}

void CtrHome::Click_NickName() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isPopupOn) return;
    Instantiate(Resources::LoadTemplate("Popup/Panel_NickName"), {}, 0);
}

void CtrHome::SetMyInfoMyPage() {
    StartCoroutine(SetMyInfoMyPageCo());
}

Routine CtrHome::SetMyInfoMyPageCo() {
    co_await NextFrame();
    if (MyInfo* info = _MyInfo.Get()) info->SetMyInfo();
    if (Text* best = textBestScore.Get())
        best->text = "BEST  " + Utility::ChangeThousandsSeparator(GameData::BestScore());
    if (PanelMyPage* page = panelMyPage.Get()) page->SetMyPage();
    SetHomeUI(true, nullptr, 0.25f);
}

void CtrHome::SetHomeUI(bool value, CanvasGroup* targetGroup, float t) {
    CanvasGroup* home = canvasGroupHome.Get();
    if (!home) return;
    GameObject* homeObject = home->gameObject;
    Ref<CanvasGroup> homeRef = home;
    auto showHome = [homeRef, t] {
        CanvasGroup* h = homeRef.Get();
        if (!h) return;
        h->gameObject->SetActive(true);
        UiTweens::Fade(h, 1, t).SetEase(Ease::OutCubic);
        Tweens::Scale(h->gameObject, 1, t).SetEase(Ease::OutBack);
    };
    if (value) {
        if (CoinGem* w = Wallet()) w->Show();
        if (!targetGroup) {
            Tweens::Kill(home);
            Tweens::Kill(homeObject);
            showHome();
            return;
        }
        Tweens::Kill(targetGroup);
        Tweens::Kill(targetGroup->gameObject);
        Ref<CanvasGroup> panel = targetGroup;
        UiTweens::Fade(targetGroup, 0, t).SetEase(Ease::OutCubic).OnComplete([panel, showHome] {
            if (CanvasGroup* p = panel.Get()) p->gameObject->SetActive(false);
            showHome();
        });
        Tweens::Scale(targetGroup->gameObject, 0.95f, t).SetEase(Ease::OutCubic);
        return;
    }
    Tweens::Kill(home);
    Tweens::Kill(homeObject);
    Ref<CanvasGroup> panel = targetGroup;
    auto hidden = [homeRef, panel, t] {
        if (CanvasGroup* h = homeRef.Get()) h->gameObject->SetActive(false);
        CanvasGroup* p = panel.Get();
        if (!p) return;
        p->gameObject->SetActive(true);
        Tweens::Kill(p);
        Tweens::Kill(p->gameObject);
        UiTweens::Fade(p, 1, t).SetEase(Ease::OutCubic);
        Tweens::Scale(p->gameObject, 1, t).SetEase(Ease::OutCubic);
    };
    if (t <= 0) {
        // At once: nothing of the home screen shows in the first frame.
        home->alpha = 0;
        homeObject->transform.localScale = {1.15f, 1.15f, 1};
        hidden();
        return;
    }
    UiTweens::Fade(home, 0, t).SetEase(Ease::OutSine).OnComplete(hidden);
    Tweens::Scale(homeObject, 1.15f, t).SetEase(Ease::OutSine);
}

void CtrHome::SetHomeUI(bool value) {
    CanvasGroup* home = canvasGroupHome.Get();
    if (home) Tweens::Kill(home->gameObject);
    if (value) {
        if (home) Tweens::Scale(home->gameObject, 1, 0.2f).SetEase(Ease::InOutCubic);
        if (CoinGem* w = Wallet()) w->SetLargeSize();
    } else {
        if (home) Tweens::Scale(home->gameObject, 0.9f, 0.25f).SetEase(Ease::OutCubic);
        if (CoinGem* w = Wallet()) w->SetSmallSize();
    }
}

void CtrHome::ClickPlay() {
    if (PanelStart* p = panelStart.Get()) p->SetPanelStart();
}

void CtrHome::Click_MyPage() {
    if (CoinGem* w = Wallet()) w->Hide();
    if (PanelBase* p = panelMyPage.Get()) p->Open();
}

void CtrHome::Click_Ball() {
    if (PanelBase* p = panelBallSkin.Get()) {
        p->SetData();
        p->Open();
    }
}

void CtrHome::Click_Ranking() {
    if (CoinGem* w = Wallet()) w->Hide();
    if (PanelBase* p = panelRanking.Get()) p->Open();
}

void CtrHome::Click_Shop() {
    if (PanelBase* p = panelShop.Get()) p->Open();
}

void CtrHome::Click_Settings() {
    RectTransform* sheet = panelSetting.Get();
    ui::Image* dim = settingDim.Get();
    if (isOpenSetting) {
        isOpenSetting = false;
        if (sheet) {
            Tweens::Kill(sheet);
            UiTweens::AnchorPosY(sheet, posCloseY, 0.2f).SetEase(Ease::OutCubic);
        }
        Effect(SoundList::sound_common_btn_close);
        if (dim) {
            Tweens::Kill(dim);
            Ref<ui::Image> d = dim;
            UiTweens::Fade(dim, 0, 0.2f).OnComplete([d] {
                if (ui::Image* i = d.Get()) i->gameObject->SetActive(false);
            });
        }
        SetHomeUI(true);
    } else {
        if (dim) {
            dim->gameObject->SetActive(true);
            Tweens::Kill(dim);
            UiTweens::Fade(dim, 1, 0.2f);
        }
        isOpenSetting = true;
        if (sheet) {
            Tweens::Kill(sheet);
            UiTweens::AnchorPosY(sheet, posOpenY, 0.2f).SetEase(Ease::InOutCubic);
        }
        Effect(SoundList::sound_common_btn_in);
        SetHomeUI(false);
    }
    if (GameObject* lock = lockScreen.Get()) lock->SetActive(isOpenSetting);
}

void CtrHome::OpenLink(const std::string& url) {
    LinkOpener::OpenURL(url);
    Effect(SoundList::sound_common_btn_in);
}

void CtrHome::Click_Review() {
    OpenLink(Data::url_app());
}
void CtrHome::Click_OtherGames() {
    OpenLink(Data::url_othergame());
}
void CtrHome::Click_Facebook() {
    OpenLink(Data::url_facebook());
}

void CtrHome::Update() {
    // A panel open takes the key itself (and closes); the sheet and the start panel are no
    // panels, so the exit popup comes over them too.
    if (!Input::GetKey("Escape")) return;
    PlayManager* pm = PlayManager::Instance();
    if (!pm || pm->panelBase || pm->isPopupOn || !Input::GetKeyDown("Escape")) return;
    Instantiate(Resources::LoadTemplate("Popup/Popup_Exit"), {}, 0);
}

void CtrHome::Fields(FieldVisitor& v) {
    v.Field("isOpenSetting", isOpenSetting);
    v.Field("posOpenY", posOpenY);
    v.Field("posCloseY", posCloseY);
}

Routine CtrHome::send(int type) {
    if (type != 0 && type != 1) return {};
    return Sync::PushPending(type == 1 ? Currency::Coins : Currency::Gems);
}

Routine CtrHome::sendscore() {
    return Sync::PushPending(JournalEntry::What::BestScore);
}
