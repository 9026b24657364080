/*
 * Fills the profile page from the saved record and switches it between info mode and icon mode.
 * The page keeps no mode flag of its own: the icon strip's isOn decides what Close does. Open
 * fills the labels, lets the strip lay itself out, puts it in its resting state and only then
 * shows the panel. SetInfoGroup does the visual half of a mode change, while the strip's OnScroll
 * and OffScroll do the other half.
 */
#include "PanelMyPage.h"

#include "CoinGem.h"
#include "GameData.h"
#include "Level.h"
#include "ProgressUi.h"
#include "Resources.h"
#include "SoundList.h"
#include "Template.h"
#include "Tweens.h"
#include "UiTweens.h"
#include "Utility.h"

using namespace engine;

namespace {
void Put(const Ref<Text>& label, const std::string& text) {
    if (Text* t = label.Get()) t->text = text;
}
}  // namespace

void PanelMyPage::SetMyPage() {
    Put(textName, GameData::NickName().empty() ? "Guest" : GameData::NickName());
    Put(textBestScore, Utility::ChangeThousandsSeparator(GameData::BestScore()));
    Put(textTurn, "TURN " + std::to_string(GameData::BestTurn()));
    Put(textCountPlay, Utility::ChangeThousandsSeparator(GameData::CountPlay()));
    Put(textCountBreakBricks, Utility::ChangeThousandsSeparator(GameData::CountBreakBricks()));
    Put(textCountAllClear, Utility::ChangeThousandsSeparator(GameData::CountAllClear()));
    Put(textCountLuckyBonus, Utility::ChangeThousandsSeparator(GameData::CountLuckyBonus()));
    Put(textCountHighestCombo, Utility::ChangeThousandsSeparator(GameData::CountHighestCombo()));
    Put(adsWathced, Utility::ChangeThousandsSeparator(GameData::Watch()));
    // Share gives 0 to 1: 30 experience in a level of 120 shows 0.25, and a level size of 0 shows
    // an empty bar.
    if (Slider* s = sliderExpBar.Get())
        s->value = Level::Share(GameData::PlayerExp(), GameData::PlayerMaxExp());
    Put(textLevel, std::to_string(GameData::PlayerLevel()));
}

// Does nothing while already open, so the labels are refreshed once per opening. SetData must come
// before OffScroll, which hides all icons but the chosen one and animates from the layout SetData
// made.
void PanelMyPage::Open() {
    if (isOpen) return;
    SetMyPage();
    if (PanelMyPageScroll* s = panelMyPageScroll.Get()) {
        s->SetData();
        s->OffScroll();
    }
    PanelBase::Open();
}

// Works in two stages: in icon mode the call only returns the strip to rest, and the next call
// closes the page. The strip is checked before isOpen.
void PanelMyPage::Close() {
    PanelMyPageScroll* s = panelMyPageScroll.Get();
    if (s && s->isOn) {
        s->OffScroll();
        ProgressUi::Effect(SoundList::sound_common_btn_close);
        return;
    }
    if (!isOpen) return;
    // The home screen's box is refreshed before the page goes away, so it already shows the
    // current profile when it comes into view. The hook may be unset, and calling an empty
    // std::function would throw.
    if (refreshMyInfo) refreshMyInfo();
    PanelBase::Close();
}

// Each tween target is killed before it gets a new value or tween, so quick switching between
// modes does not leave two fades or scales working against each other.
void PanelMyPage::SetInfoGroup(bool value) {
    CoinGem* wallet = CoinGem::Shared();
    GameObject* buttons = iconButtons.Get();
    CanvasGroup* info = myInfoGroup.Get();
    if (value) {
        if (wallet) wallet->Hide();
        if (buttons) {
            Tweens::Kill(buttons);
            // Scale 0 is also the starting point from which icon mode grows the buttons back to 1.
            buttons->transform.localScale = {0, 0, 1};
            // Hidden as well: labels keep their size under a scale of 0.
            buttons->SetActive(false);
        }
        if (info) {
            Tweens::Kill(info);
            // The statistics take touches again, since icon mode had let them through to the
            // strip.
            info->blocksRaycasts = true;
            UiTweens::Fade(info, 1, 0.25f).SetEase(Ease::OutCubic);
        }
        if (CanvasGroup* who = identityGroup.Get()) {
            Tweens::Kill(who);
            UiTweens::Fade(who, 1, 0.25f).SetEase(Ease::OutCubic);
        }
        if (GameObject* b = btnChange.Get()) b->SetActive(true);
    } else {
        if (wallet) wallet->Show();
        if (info) {
            Tweens::Kill(info);
            // The strip under the statistics takes the swipes in icon mode; the record stays
            // in view under the icons, dimmed, rather than leaving the screen empty.
            info->blocksRaycasts = false;
            UiTweens::Fade(info, kIconModeInfoAlpha, 0.2f).SetEase(Ease::OutCubic);
        }
        if (CanvasGroup* who = identityGroup.Get()) {
            Tweens::Kill(who);
            UiTweens::Fade(who, 0, 0.2f).SetEase(Ease::OutCubic);
        }
        if (buttons) {
            // Info mode switched the buttons off, so they must be active again for the growth to
            // be seen.
            buttons->SetActive(true);
            Tweens::Kill(buttons);
            Tweens::Scale(buttons, 1, 0.2f).SetEase(Ease::OutBack);
        }
        if (GameObject* b = btnChange.Get()) b->SetActive(false);
    }
}

// Dresses the page for icon mode first, then starts the strip, whose OnScroll sets the isOn flag
// that Close looks at.
void PanelMyPage::Click_ChangeIcon() {
    ProgressUi::Effect(SoundList::sound_common_btn_in);
    SetInfoGroup(false);
    if (PanelMyPageScroll* s = panelMyPageScroll.Get()) s->OnScroll();
}

void PanelMyPage::LogoutBTN() {
    // The login popup offers the logout when an account is known.
    if (const Template* popup = Resources::LoadTemplate("Popup/Popup_InputName"))
        Instantiate(popup, {}, 0);
    Close();
}

void PanelMyPage::Fields(FieldVisitor& v) {
    PanelBase::Fields(v);
}
