/*
 * Runs one icon of the strip through choosing and buying. Select moves the strip's selectIcon from
 * the old icon to this one, stores the number in GameData and has the strip set its buttons again.
 * BuyItem branches on costType: coins and gems go through PopupBuy and come back in BuySuccess,
 * while an advertisement unlocks from its own callback. InIt has to run first, since the purchase
 * and the unlock reach the popup and the strip through panelMyPageScroll.
 */
#include "PanelMyPageScrollContent.h"

#include "ADManager.h"
#include "CoinGem.h"
#include "GameData.h"
#include "PanelMyPageScroll.h"
#include "PopupBuy.h"
#include "ProgressUi.h"
#include "SoundList.h"
#include "Tweens.h"

using namespace engine;

void PanelMyPageScrollContent::InIt(PanelMyPageScroll* scroll, int number) {
    panelMyPageScroll = scroll;
    id = number;
    // A frame that is already set is kept. An icon without children stays without one, and the two
    // frame methods then do nothing.
    if (!selectFrame) {
        const auto& children = transform().Children();
        if (!children.empty()) selectFrame = children.front();
    }
}

void PanelMyPageScrollContent::Active(float t) {
    // A scale tween still running from an earlier call would go on overwriting the size set below.
    Tweens::Kill(gameObject);
    if (t <= 0)
        gameObject->transform.localScale = {1, 1, 1};
    else
        Tweens::Scale(gameObject, 1, t).SetEase(Ease::OutQuad);
    transform().SetAsLastSibling();
}

void PanelMyPageScrollContent::Deactive(float t) {
    Tweens::Kill(gameObject);
    if (t <= 0)
        gameObject->transform.localScale = {0.8f, 0.8f, 1};
    else
        Tweens::Scale(gameObject, 0.8f, t).SetEase(Ease::OutQuad);
    transform().SetAsFirstSibling();
}

void PanelMyPageScrollContent::Select() {
    PanelMyPageScroll* scroll = panelMyPageScroll.Get();
    if (scroll) {
        // The old icon may be this one. It is then shrunk and loses its frame here, and gets both
        // back below, which is why Active comes last.
        if (PanelMyPageScrollContent* old = scroll->selectIcon.Get()) {
            old->OffSelectFrame();
            old->Deactive(0.25f);
        }
        scroll->selectIcon = this;
        // While the strip is off the choice still changes, but no frame is lit.
        if (scroll->isOn) OnSelectFrame();
    }
    // Stored before SetButtons, so whatever reads the choice from there on finds the new number.
    GameData::Select_Icon(id);
    if (scroll) scroll->SetButtons();
    Active(0.25f);
}

void PanelMyPageScrollContent::Deselect() {
    OffSelectFrame();
}

// Reads ownership at the moment of the call, so it has to run again after an unlock for the badge
// to go.
void PanelMyPageScrollContent::RefreshBadge() {
    if (GameObject* b = badge.Get()) b->SetActive(!GameData::IconUnlock(id));
}

void PanelMyPageScrollContent::OnSelectFrame() {
    if (GameObject* f = selectFrame.Get()) f->SetActive(true);
}

void PanelMyPageScrollContent::OffSelectFrame() {
    if (GameObject* f = selectFrame.Get()) f->SetActive(false);
}

void PanelMyPageScrollContent::BuyItem() {
    PanelMyPageScroll* scroll = panelMyPageScroll.Get();
    switch (costType) {
        case CostType::Coin:
        case CostType::Gem: {
            // Too small a balance ends the purchase here, before the popup is touched.
            if (!ProgressUi::Affordable(costType, cost)) return;
            PopupBuy* popup = scroll ? scroll->_PopupBuy.Get() : nullptr;
            if (!popup) return;
            Ref<PanelMyPageScrollContent> self = this;
            // The payment waits for OK. PopupBuy::UIReset removes this listener, so a cancelled
            // offer leaves no charge behind for the next one.
            if (Button* ok = popup->buttonOK.Get())
                ok->AddListener([self] {
                    if (PanelMyPageScrollContent* c = self.Get()) c->BuySuccess();
                });
            popup->SetPrice(costType == CostType::Gem, cost);
            popup->SetIcon(id);
            break;
        }
        case CostType::Ads: {
            // A video icon is the player's after one finished video.
            ADManager* ads = ADManager::Instance();
            if (!ads) return;
            Ref<PanelMyPageScrollContent> self = this;
            ads->ShowRewardedVideo([self](ShowAction result) {
                PanelMyPageScrollContent* c = self.Get();
                // The icon may be gone when the video ends, and any result but Finished unlocks
                // nothing.
                if (!c || result != ShowAction::Finished) return;
                ProgressUi::Effect(SoundList::sound_common_sfx_get_skinmp3);
                if (PanelMyPageScroll* s = c->panelMyPageScroll.Get()) {
                    s->UnlockIconByNum(c->id);
                    s->SetButtons();
                }
            });
            break;
        }
        case CostType::Default:
            break;
    }
}

// Takes the price first, with a reason such as "icon 3", then unlocks the icon and has the buttons
// follow the new ownership.
void PanelMyPageScrollContent::BuySuccess() {
    ProgressUi::Pay(costType, cost, "icon " + std::to_string(id));
    if (PanelMyPageScroll* s = panelMyPageScroll.Get()) {
        s->UnlockIconByNum(id);
        s->SetButtons();
    }
}

void PanelMyPageScrollContent::Fields(FieldVisitor& v) {
    v.Field("id", id);
    v.Field("cost", cost);
}
