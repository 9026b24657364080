/*
 * Paints one skin's state and carries out its tap. SetList is the single place that turns stored
 * data into visuals, so each change of ownership or of videos left ends by calling it again. A tap
 * equips an owned skin; for others Buy either plays a video or opens the popup, whose confirmation
 * leads to BuySuccess and from there to Pay on the device or senddata through the server. The
 * entries share the panel's selectSkinList, through which a newly marked entry unmarks the
 * previous one.
 */
#include "PanelBallSkinList.h"

#include "ADManager.h"
#include "CoinGem.h"
#include "GameArt.h"
#include "GameData.h"
#include "PanelBallSkin.h"
#include "PrefsBatch.h"
#include "ProgressUi.h"
#include "SoundList.h"
#include "Sync.h"
#include "User.h"
#include "Utility.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

void PanelBallSkinList::SetList() {
    // Everything that depends on the state is hidden first, so a reused entry that was just bought
    // does not keep its old price or video bar.
    Show(selected, false);
    Show(select, false);
    Show(objCost, false);
    Show(objAds, false);
    // SetList runs on every refresh, so the flag keeps the listener from being added again. It is
    // set only once a button was found, which lets a later refresh try again.
    if (!wired) {
        if (Button* b = button.Get()) {
            Ref<PanelBallSkinList> self = this;
            b->AddListener([self] {
                if (PanelBallSkinList* e = self.Get()) e->Click_List();
            });
            wired = true;
        }
    }
    if (Text* t = textName.Get()) t->text = ballSkinData.ballName;
    if (Text* t = textCost.Get()) t->text = Utility::ChangeThousandsSeparator(ballSkinData.cost);
    // Ownership is read afresh each time; Click_List and UnSelect then rely on this cached value.
    // Skin 0 counts as owned whatever its flag says.
    ballSkinData.isUnlock = ballSkinData.id == 0 || GameData::BallUnlock(ballSkinData.id);
    if (ui::Image* img = imageBall.Get()) {
        PanelBallSkin* p = panel.Get();
        img->sprite = p ? p->GetBallSprite("skin_" + ballSkinData.ballName) : nullptr;
    }
    Color aura = GameArt::BallGlow(ballSkinData.id);
    if (ui::Image* g = glow.Get()) {
        // A glow colour with alpha 0 means the skin has none, and its object is switched off. The
        // streak below follows the same rule.
        g->color = aura;
        g->gameObject->SetActive(aura.a > 0);
    }
    Color tail = GameArt::BallStreak(ballSkinData.id);
    for (size_t i = 0; i < streak.size(); ++i)
        if (ui::Image* d = streak[i].Get()) {
            d->color = tail;
            // Each image further along the streak is fainter by 0.3 of the full alpha: 1, 0.7,
            // 0.4, 0.1. The factor stays positive for at most four images.
            d->color.a = tail.a * (1.f - 0.3f * static_cast<float>(i));
            d->gameObject->SetActive(tail.a > 0);
        }
    // What is not owned yet reads so at a glance: a dimmed picture under a padlock.
    Show(lockBadge, !ballSkinData.isUnlock);
    if (ui::Image* img = imageBall.Get())
        img->color = ballSkinData.isUnlock ? Color{1, 1, 1, 1} : Color{0.62f, 0.6f, 0.7f, 0.8f};
    // isSelect is not changed here, so a refresh keeps the equipped marker on the entry that had
    // it.
    if (ballSkinData.isUnlock) {
        // The equipped marker, if this is the equipped skin, is Select's to show.
        Show(isSelect ? selected : select, true);
        return;
    }
    // Both currency icons go off before the matching one comes on: index 0 is coins, index 1 is
    // gems.
    for (const Ref<GameObject>& icon : costIcon) Show(icon, false);
    switch (ballSkinData.costType) {
        case CostType::Ads: {
            // The videos left are reloaded here and counted down in Buy. With 3 left the bar is
            // empty, with 1 left it is (3 - 1) / 3, about 0.67; the float divisor keeps the
            // fraction.
            adsvalue = GameData::BallAds(ballSkinData.id);
            // Free for the videos still to watch, and the bar fills with those watched.
            if (ui::Image* fill = sliderAds.Get()) fill->fillAmount = (3 - adsvalue) / 3.f;
            if (Text* t = textAdsFree.Get()) t->text = AdsCaption(adsvalue);
            Show(objAds, true);
            break;
        }
        case CostType::Gem:
            if (costIcon.size() > 1) Show(costIcon[1], true);
            Show(objCost, true);
            break;
        case CostType::Coin:
            if (!costIcon.empty()) Show(costIcon[0], true);
            Show(objCost, true);
            break;
        case CostType::Default:
            break;
    }
}

std::string PanelBallSkinList::AdsCaption(int videosLeft) {
    return "FREE <color=#ffffff>" + std::to_string(videosLeft) +
           (videosLeft == 1 ? " video</color>" : " videos</color>");
}

// Select only changes markers, so the choice is stored here. That lets the panel call Select while
// refreshing without writing the choice again.
void PanelBallSkinList::Click_List() {
    if (!ballSkinData.isUnlock) {
        Buy();
        return;
    }
    Select();
    GameData::SelectBallNum(ballSkinData.id);
    ProgressUi::Effect(SoundList::sound_skin_btn_equip);
}

// Marks this entry and unmarks the one the panel remembers, which keeps one entry marked at a
// time. A repeated call returns early and touches nothing.
void PanelBallSkinList::Select() {
    if (isSelect) return;
    isSelect = true;
    PanelBallSkin* p = panel.Get();
    if (p) {
        if (PanelBallSkinList* old = p->selectSkinList.Get(); old && old != this) old->UnSelect();
        p->selectSkinList = this;
    }
    Show(selected, true);
    Show(select, false);
}

void PanelBallSkinList::UnSelect() {
    if (!isSelect) return;
    isSelect = false;
    Show(selected, false);
    // The equip marker comes back only on an owned skin; the panel also unselects entries that are
    // still locked.
    Show(select, ballSkinData.isUnlock);
}

void PanelBallSkinList::Buy() {
    switch (ballSkinData.costType) {
        case CostType::Ads: {
            ADManager* ads = ADManager::Instance();
            if (!ads) return;
            // The video and the popup can outlast this entry, so their callbacks hold a Ref and do
            // nothing when it is gone.
            Ref<PanelBallSkinList> self = this;
            ads->ShowRewardedVideo([self](ShowAction result) {
                PanelBallSkinList* e = self.Get();
                if (!e || result != ShowAction::Finished) return;
                // The video just finished is still counted in adsvalue. Starting from 3, the first
                // two finishes store 2 and 1, and the third finds 1 and unlocks the skin.
                if (e->adsvalue <= 1) {
                    e->BallUnlockByID();
                    ProgressUi::Effect(SoundList::sound_common_sfx_get_skinmp3);
                } else {
                    GameData::BallAds(e->ballSkinData.id, e->adsvalue - 1);
                }
                // Runs after either branch, so it picks up the new ownership or the lower count
                // from storage.
                e->SetList();
            });
            break;
        }
        case CostType::Coin:
        case CostType::Gem: {
            // The balance is checked before the popup opens; nothing is paid until its OK button
            // calls BuySuccess.
            if (!ProgressUi::Affordable(ballSkinData.costType, ballSkinData.cost)) return;
            PanelBallSkin* p = panel.Get();
            PopupBuy* popup = p ? p->_PopupBuy.Get() : nullptr;
            if (!popup) return;
            Ref<PanelBallSkinList> self = this;
            if (Button* ok = popup->buttonOK.Get())
                ok->AddListener([self] {
                    if (PanelBallSkinList* e = self.Get()) e->BuySuccess();
                });
            popup->SetPrice(ballSkinData.costType == CostType::Gem, ballSkinData.cost);
            popup->SetBallIcon(imageBall ? imageBall->sprite : nullptr, ballSkinData.ballName);
            break;
        }
        case CostType::Default:
            break;
    }
}

// Prices travel negated, in the slot of their currency. A skin for 300 coins calls senddata(1, 0,
// -300), and one for 50 gems calls senddata(0, -50, 0).
void PanelBallSkinList::BuySuccess() {
    if (ProgressUi::LoggedIn()) {
        bool coin = ballSkinData.costType == CostType::Coin;
        StartCoroutine(
            senddata(coin ? 1 : 0, coin ? 0 : -ballSkinData.cost, coin ? -ballSkinData.cost : 0));
        return;
    }
    Pay();
}

// The logged-out purchase, settled entirely on the device. The inner block ends the batch before
// the sound plays and SetList reads the new state.
void PanelBallSkinList::Pay() {
    {
        // Paid and owned together, or neither. The balance was checked when the popup opened.
        PrefsBatch batch;
        ProgressUi::Pay(ballSkinData.costType, ballSkinData.cost,
                        "skin " + std::to_string(ballSkinData.id));
        BallUnlockByID();
    }
    ProgressUi::Effect(SoundList::sound_common_sfx_get_skinmp3);
    SetList();
}

Routine PanelBallSkinList::senddata(int, int gem, int coin) {
    // The server debits and records the skin in one step; the device pays and unlocks only on
    // its yes, and the owner's part is the sound and the refresh.
    Ref<PanelBallSkinList> self = this;
    // BuySkin takes positive prices, coins first, so the signs are turned back: a coin argument of
    // -300 is passed on as 300. The first parameter of senddata plays no part.
    return Sync::BuySkin(ballSkinData.id, -coin, -gem, [self] {
        ProgressUi::Effect(SoundList::sound_common_sfx_get_skinmp3);
        // The wallet is updated even if this entry no longer exists; only the repaint needs the
        // entry.
        if (CoinGem* wallet = CoinGem::Shared()) {
            wallet->SetCoin();
            wallet->SetGem();
        }
        if (PanelBallSkinList* e = self.Get()) e->SetList();
    });
}

void PanelBallSkinList::BallUnlockByID() {
    // The flag, the string and its report's entry are kept together.
    PrefsBatch batch;
    // The flag is set before the ownership string is fetched, so that the string can already
    // include the new skin. The same string is then stored and sent, which keeps the device's copy
    // and the report alike.
    GameData::BallUnlock(ballSkinData.id, true);
    // The whole ownership, never a string the server might read as owning nothing else.
    std::string skins = Sync::OwnershipString();
    GameData::Getskin(skins);
    StartCoroutine(User::sendSkin(skins));
}

void PanelBallSkinList::Fields(FieldVisitor& v) {
    v.Field("id", ballSkinData.id);
    v.Field("isUnlock", ballSkinData.isUnlock);
    v.Field("isSelect", isSelect);
    v.Field("adsvalue", adsvalue);
}
