/*
 * Shows one purchase offer at a time and returns to a known closed state after it. A caller adds
 * its own listener to buttonOK, sets the price, then calls SetBallIcon or SetIcon, which fill in
 * picture and title and end in Open. UIReset undoes all of that, and the shown flag records
 * whether the screen-wide popup flag and the dimmed wallet are this popup's to restore.
 */
#include "progress/PopupBuy.h"

#include "frame/PlayManager.h"
#include "frame/Utility.h"
#include "input/Input.h"
#include "progress/CoinGem.h"
#include "progress/ProfileIcons.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

void PopupBuy::UIReset() {
    if (Button* ok = buttonOK.Get()) {
        // The caller's purchase listener goes too, so callers must add theirs anew for each offer,
        // after the last reset.
        ok->RemoveAllListeners();
        Ref<PopupBuy> self = this;
        ok->AddListener([self] {
            if (PopupBuy* p = self.Get()) p->UIReset();
        });
    }
    if (CanvasGroup* g = canvasGroup.Get()) {
        // A fade still running would raise the alpha again after it is set to 0.
        Tweens::Kill(g);
        g->alpha = 0;
    }
    if (GameObject* box = popup.Get()) {
        Tweens::Kill(box);
        box->transform.localScale = {0, 0, 1};
    }
    if (shown) {
        // Only the popup that raised the flag lowers it.
        if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
        if (CoinGem* wallet = CoinGem::Shared()) wallet->SetDimmed(false);
        shown = false;
    }
    gameObject->SetActive(false);
    // Both kinds of picture are hidden, because an opening turns on just its own: an icon offer
    // after a ball offer would otherwise show the two together.
    if (GameObject* g = ballSkinGroup.Get()) g->SetActive(false);
    if (ui::Image* i = imageIcon.Get()) i->gameObject->SetActive(false);
    if (GameObject* g = coinGroup.Get()) g->SetActive(false);
}

// Fills in the price without opening. UIReset hides coinGroup, so a price set before a reset would
// not be seen.
void PopupBuy::SetPrice(bool gem, int cost) {
    if (GameObject* g = coinGroup.Get()) g->SetActive(true);
    if (ui::Image* i = imageCoin.Get()) {
        // The first sprite of the list is used, and an empty list leaves the price without a
        // picture.
        const std::vector<const Sprite*>& icon = gem ? spriteGem : spriteCoin;
        i->sprite = icon.empty() ? nullptr : icon.front();
    }
    if (Text* t = textValue.Get()) t->text = Utility::ChangeThousandsSeparator(cost);
}

void PopupBuy::SetBallIcon(const Sprite* picture, const std::string& name) {
    if (GameObject* g = ballSkinGroup.Get()) g->SetActive(true);
    if (Text* t = textTitle.Get()) t->text = name.empty() ? "Get?" : "Get " + name + "?";
    if (ui::Image* i = imageBall.Get()) i->sprite = picture;
    Open();
}

void PopupBuy::SetIcon(int num) {
    if (ui::Image* i = imageIcon.Get()) {
        i->gameObject->SetActive(true);
        // A number outside spriteIcon opens the popup with no picture rather than reading past the
        // list.
        bool known = num >= 0 && num < static_cast<int>(spriteIcon.size());
        i->sprite = known ? spriteIcon[static_cast<size_t>(num)] : nullptr;
    }
    if (Text* t = textTitle.Get()) {
        // Number 1 gives "Get Cat?". A number without a name gives an empty string and the general
        // question.
        std::string name = ProfileIcons::Name(num);
        t->text = name.empty() ? "Get this icon?" : "Get " + name + "?";
    }
    Open();
}

// Fade and growth start from the alpha 0 and scale 0 that UIReset left. On a popup already open
// they run on from the present values.
void PopupBuy::Open() {
    gameObject->SetActive(true);
    shown = true;
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
    if (CoinGem* wallet = CoinGem::Shared()) wallet->SetDimmed(true);
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::Kill(g);
        UiTweens::Fade(g, 1, 0.2f).SetEase(Ease::OutSine);
    }
    if (GameObject* box = popup.Get()) {
        Tweens::Kill(box);
        Tweens::Scale(box, 1, 0.2f).SetEase(Ease::OutBack);
    }
}

void PopupBuy::LateUpdate() {
    // Without the shown test, Escape would run a reset on a popup that is already closed.
    if (shown && Input::GetKeyDown("Escape")) UIReset();
}

void PopupBuy::Fields(FieldVisitor& v) {
    v.Field("shown", shown);
}
