/*
 * Runs the strip of profile icons: which one is centred, how swipes and taps move it, and which
 * button shows under it. selectNum is the index of the centred icon, and the row's x of
 * -contentSizeWidth * selectNum has to agree with it whenever the row is at rest. SetData lays the
 * strip out, OnScroll opens it for browsing, and OffScroll drops the browsing position and returns
 * to the icon in use. Pointer events end in Step, which changes the index and slides the row
 * together.
 */
#include "PanelMyPageScroll.h"

#include <cmath>

#include "GameData.h"
#include "Log.h"
#include "ProgressUi.h"
#include "SoundList.h"
#include "Tweens.h"
#include "UiTweens.h"
#include "Utility.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

// Gives nullptr for an index outside the list as well as for an icon that no longer exists, so
// callers test only the pointer.
PanelMyPageScrollContent* PanelMyPageScroll::Centred() const {
    if (selectNum < 0 || selectNum >= static_cast<int>(contents.size())) return nullptr;
    return contents[static_cast<size_t>(selectNum)].Get();
}

void PanelMyPageScroll::SetData() {
    // Icon 0 is unlocked on every layout, so there is an owned icon to fall back on when the saved
    // choice lies past the end of the list.
    UnlockIconByNum(0);
    selectNum = GameData::Select_Icon();
    if (selectNum >= static_cast<int>(contents.size())) selectNum = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        PanelMyPageScrollContent* c = contents[i].Get();
        if (!c) continue;
        c->InIt(this, static_cast<int>(i));
        c->RefreshBadge();
        if (RectTransform* rt = c->gameObject->GetComponent<RectTransform>()) {
            Tweens::Kill(rt);
            // Icons sit at fixed steps and the row moves the other way. With a width of 200, icon
            // 3 is at 600, and a row at -600 brings it to the centre.
            rt->anchoredPosition.x = contentSizeWidth * static_cast<float>(i);
        }
        // Every icon is first put in its inactive look at once, and after the loop the centred one
        // alone is made active.
        c->Deactive(0);
    }
    SetMoveX();
    if (PanelMyPageScrollContent* c = Centred()) {
        c->Active(0);
        SetButtons();
        c->Select();
    }
}

// Jumps without animation. A slide still running is killed first, or it would carry the row on
// from the new place.
void PanelMyPageScroll::SetMoveX() {
    if (RectTransform* r = row.Get()) {
        Tweens::Kill(r);
        r->anchoredPosition.x = -contentSizeWidth * static_cast<float>(selectNum);
    }
}

void PanelMyPageScroll::OnScroll() {
    isOn = true;
    if (GameObject* f = centreFrame.Get()) {
        Tweens::Kill(f);
        Tweens::Scale(f, 1, 0.15f).SetEase(Ease::OutSine);
    }
    // OffScroll left only the icon in use switched on, so the neighbours have to come back before
    // they can be browsed.
    for (const auto& ref : contents)
        if (PanelMyPageScrollContent* c = ref.Get()) c->gameObject->SetActive(true);
    if (PanelMyPageScrollContent* s = selectIcon.Get()) s->OnSelectFrame();
    SetButtons();
}

// Leaves icon mode, and also sets the resting look when the page opens. An icon that was browsed
// to but not chosen is forgotten, because selectNum is read again from the saved choice.
void PanelMyPageScroll::OffScroll() {
    isOn = false;
    selectNum = GameData::Select_Icon();
    if (selectNum >= static_cast<int>(contents.size())) selectNum = 0;
    if (GameObject* f = centreFrame.Get()) {
        Tweens::Kill(f);
        Tweens::Scale(f, 0.85f, 0.15f).SetEase(Ease::OutSine);
    }
    for (size_t i = 0; i < contents.size(); ++i)
        if (PanelMyPageScrollContent* c = contents[i].Get()) {
            c->gameObject->SetActive(static_cast<int>(i) == selectNum);
            c->Deactive(0.25f);
        }
    if (PanelMyPageScrollContent* s = selectIcon.Get()) s->OffSelectFrame();
    // Tells the page to show info mode; the hook may be unset.
    if (setInfoGroup) setInfoGroup(true);
    if (PanelMyPageScrollContent* c = Centred()) c->Active(0.25f);
    SetMoveX();
}

// Chooses the button for the centred icon: in use or selectable when owned, otherwise the purchase
// button of its currency. It has to run again whenever the centred icon or its ownership changes.
void PanelMyPageScroll::SetButtons() {
    PanelMyPageScrollContent* c = Centred();
    if (!c) return;
    if (GameData::IconUnlock(c->id)) {
        Show(btnBuyCoin, false);
        Show(btnBuyGem, false);
        Show(btnBuyAds, false);
        bool inUse = c->id == GameData::Select_Icon();
        Show(btnSelected, inUse);
        Show(btnSelect, !inUse);
        return;
    }
    Show(btnSelected, false);
    Show(btnSelect, false);
    switch (c->costType) {
        case CostType::Coin:
            Show(btnBuyCoin, true);
            Show(btnBuyGem, false);
            Show(btnBuyAds, false);
            if (Text* t = textCostCoin.Get()) t->text = Utility::ChangeThousandsSeparator(c->cost);
            break;
        case CostType::Gem:
            Show(btnBuyCoin, false);
            Show(btnBuyGem, true);
            Show(btnBuyAds, false);
            if (Text* t = textCostGem.Get()) t->text = Utility::ChangeThousandsSeparator(c->cost);
            break;
        case CostType::Ads:
            Show(btnBuyCoin, false);
            Show(btnBuyGem, false);
            Show(btnBuyAds, true);
            if (Text* t = textAds.Get()) t->text = "";
            break;
        case CostType::Default:
            break;
    }
}

// Ownership is stored before the badge is refreshed, so the badge can show the new state. A number
// without an icon in the list still has its flag stored.
void PanelMyPageScroll::UnlockIconByNum(int num) {
    GameData::IconUnlock(num, true);
    if (num >= 0 && num < static_cast<int>(contents.size()))
        if (PanelMyPageScrollContent* c = contents[static_cast<size_t>(num)].Get())
            c->RefreshBadge();
}

void PanelMyPageScroll::OnPointerDown(const PointerEventData& data) {
    // isAnim stays set from a step until the finger lifts, so a second touch cannot restart a
    // press that has already moved the row.
    if (!isOn || isAnim) return;
    isInteractable = false;
    firstPos = data.position;
    steppedThisPress = false;
}

void PanelMyPageScroll::OnDrag(const PointerEventData& data) {
    // isDragging covers the 0.25 s slide, so one movement cannot step twice at once. firstPos
    // stays where the press began, so a finger still moving beyond the threshold steps again after
    // the slide ends.
    if (!isOn || isDragging) return;
    isInteractable = true;
    int last = static_cast<int>(contents.size()) - 1;
    // Moving left brings in the next icon, moving right the previous one. The index tests stop the
    // strip at both ends: with five icons, last is 4 and no step leads past it.
    if (data.position.x < firstPos.x - kSwipe && selectNum < last)
        Step(1);
    else if (data.position.x > firstPos.x + kSwipe && selectNum >= 1)
        Step(-1);
}

// Moves by one icon, with direction 1 or -1. Callers make sure that the target index exists and
// that no slide is running; the slide is relative, so it must start from a resting row to end on
// an icon.
void PanelMyPageScroll::Step(int direction) {
    steppedThisPress = true;
    isAnim = true;
    isDragging = true;
    ProgressUi::Effect(SoundList::sound_common_sfx_swipe);
    if (RectTransform* r = row.Get()) {
        Tweens::Kill(r);
        Ref<PanelMyPageScroll> self = this;
        UiTweens::AnchorPosX(r, -contentSizeWidth * static_cast<float>(direction), 0.25f)
            .SetRelative()
            .SetEase(Ease::OutQuad)
            .OnComplete([self] {
                if (PanelMyPageScroll* s = self.Get()) s->isDragging = s->isInteractable = false;
            });
    } else {
        // Without a row there is no tween whose end could clear the flag, and dragging would stay
        // blocked.
        isDragging = false;
    }
    // The old icon is shrunk back before selectNum changes and the new one made active after,
    // since Centred follows selectNum.
    if (PanelMyPageScrollContent* c = Centred()) c->Deactive(0.25f);
    selectNum += direction;
    if (PanelMyPageScrollContent* c = Centred()) c->Active(0.25f);
    SetButtons();
}

void PanelMyPageScroll::OnPointerUp(const PointerEventData& data) {
    if (!isOn) return;
    if (isAnim) isAnim = false;
    // A press that already stepped is not a tap as well; otherwise lifting the finger could move
    // the strip a second time.
    if (steppedThisPress || isDragging) return;
    // A tap without a swipe on a neighbouring icon brings that one to the centre.
    int nearest = -1;
    float best = 0;
    for (size_t i = 0; i < contents.size(); ++i) {
        PanelMyPageScrollContent* c = contents[i].Get();
        RectTransform* rt = c ? c->gameObject->GetComponent<RectTransform>() : nullptr;
        if (!rt || !c->gameObject->activeInHierarchy()) continue;
        // Only the horizontal distance counts, and on a tie the lower index wins.
        float d = std::fabs(rt->ScreenCenter().x - data.position.x);
        if (nearest < 0 || d < best) nearest = static_cast<int>(i), best = d;
    }
    if (nearest < 0 || nearest == selectNum) return;
    // Even a tap on a distant icon moves one place: from icon 2, a tap on icon 5 centres icon 3.
    // The target lies between the two indices, so it is in range.
    Step(nearest > selectNum ? 1 : -1);
    isAnim = false;  // the press is over: the next one may start at once
}

void PanelMyPageScroll::Click_Select() {
    Log::Info("Click_Select");
    ProgressUi::Effect(SoundList::sound_skin_btn_equip);
    // Both click handlers act on whichever icon is centred, and do nothing but log, and here play
    // the sound, when there is none.
    if (PanelMyPageScrollContent* c = Centred()) c->Select();
}

void PanelMyPageScroll::Click_Buy() {
    Log::Info("Click_Buy");
    if (PanelMyPageScrollContent* c = Centred()) c->BuyItem();
}

void PanelMyPageScroll::Fields(FieldVisitor& v) {
    v.Field("isAnim", isAnim);
    v.Field("isDragging", isDragging);
    v.Field("selectNum", selectNum);
    v.Field("isOn", isOn);
    v.Field("contentSizeWidth", contentSizeWidth);
}
