/*
 * Carries a panel between closed and open. Open and Close flip isOpen first, so a repeated call
 * does nothing and the home screen's handler already sees the new state, then hand the visual
 * change to setHomeUI or, without one, to ShowGroup.
 */
#include "frame/PanelBase.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "input/Input.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

std::function<void(bool, PanelBase*)> PanelBase::setHomeUI;

void PanelBase::UIReset() {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    Tweens::Kill(group);
    Tweens::Kill(group->gameObject);
    group->alpha = 0;
    group->gameObject->transform.localScale = {0.95f, 0.95f, 1};
}

void PanelBase::Open() {
    if (isOpen) return;
    isOpen = true;
    if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = this;
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayEffect(SoundList::sound_common_btn_in, 1);
    if (setHomeUI)
        setHomeUI(false, this);
    else
        ShowGroup(true);
}

void PanelBase::Close() {
    if (!isOpen) return;
    isOpen = false;
    if (PlayManager* pm = PlayManager::Instance()) pm->panelBase = nullptr;
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayEffect(SoundList::sound_common_btn_close, 1);
    if (setHomeUI)
        setHomeUI(true, this);
    else
        ShowGroup(false);
}

void PanelBase::ShowGroup(bool show) {
    CanvasGroup* group = canvasGroup.Get();
    if (!group) return;
    // Input switches at once rather than after the fade, so a closing panel doesn't catch taps
    // meant for the screen beneath.
    group->interactable = group->blocksRaycasts = show;
    // The fade runs on the group and the scaling on its object, so both must be stopped before new
    // ones start.
    Tweens::Kill(group);
    Tweens::Kill(group->gameObject);
    UiTweens::Fade(group, show ? 1.f : 0.f, 0.25f).SetEase(Ease::OutCubic);
    Tweens::Scale(group->gameObject, show ? 1.f : 0.95f, 0.25f).SetEase(Ease::OutCubic);
}

void PanelBase::Update() {
    if (!Input::GetKeyDown("Escape")) return;
    // A popup over the panel takes the key first.
    PlayManager* pm = PlayManager::Instance();
    // Without this, one press could close the panel underneath an open popup.
    if (pm && pm->isPopupOn) return;
    Log::Info("CloseBackey");
    Close();
}

void PanelBase::Fields(FieldVisitor& v) {
    v.Field("isOpen", isOpen);
}
