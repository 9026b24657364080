/*
 * Pausing works through the time scale: Open sets it to 0 and Close puts it back to 1, while isOn
 * makes a repeated call of either do nothing. The tweens use SetUpdate(true) so that they run
 * although game time stands still. The arrow handlers store the track number in GameData, refresh
 * the label and restart the music.
 */
#include "play/PopupPause.h"

#include "core/GameObject.h"
#include "core/Time.h"
#include "frame/Data.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"
#include "frame/Utility.h"
#include "tween/Tweens.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
void Play(const char* clip) {
    if (auto* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
}  // namespace

void PopupPause::UIReset() {
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        canvasGroup->alpha = 0;
    }
    // The switch is hidden through its parent, together with whatever else sits under it.
    if (_Switch)
        if (GameObject* parent = _Switch->transform().parent()) parent->SetActive(false);
}

void PopupPause::Open() {
    if (isOn) return;
    isOn = true;
    Time::SetTimeScale(0);
    if (textBest) textBest->text = Utility::ChangeThousandsSeparator(GameData::BestScore());
    gameObject->SetActive(true);
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        UiTweens::Fade(canvasGroup, 1, 0.15f).SetEase(Ease::OutCubic).SetUpdate(true);
    }
    ShowTrack();
}

void PopupPause::Close() {
    if (!isOn) return;
    isOn = false;
    Play(SoundList::sound_common_btn_in);
    // The game runs again at once, before the popup is deactivated.
    Time::SetTimeScale(1);
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        GameObject* popup = gameObject;
        UiTweens::Fade(canvasGroup, 1, 0.15f)
            .SetEase(Ease::OutCubic)
            .SetUpdate(true)
            .OnComplete([popup] { popup->SetActive(false); });
    } else {
        gameObject->SetActive(false);
    }
}

void PopupPause::Click_Home() {
    Play(SoundList::sound_common_btn_in);
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_home);
}

void PopupPause::Click_Again() {
    Play(SoundList::sound_common_btn_in);
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
    Play(SoundList::sound_play_sfx_in);
}

void PopupPause::Click_Music_Right_Arrow() {
    int n = GameData::BgmCount() + 1;
    // Stored first, because ShowTrack reads the number back from GameData.
    GameData::BgmCount(n >= 9 ? 0 : n);
    ShowTrack();
    if (auto* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
}

void PopupPause::Click_Music_Left_Arrow() {
    int n = GameData::BgmCount() - 1;
    GameData::BgmCount(n <= 0 ? 9 : n);
    ShowTrack();
    if (auto* sm = SoundManager::Instance()) sm->PlayBGM(SoundList::sound_play_bgm(), true);
}

// The stored number counts from 0, so 0 reads as Music 1 and 4 as Music 5.
void PopupPause::ShowTrack() {
    if (textMusic) textMusic->text = "Music " + std::to_string(GameData::BgmCount() + 1);
}

// Changes looks and input, not the sound itself: when off, the group takes no clicks and lets them
// pass to whatever lies behind it.
void PopupPause::SetMusicOnOff(bool value) {
    Color c = Utility::HexToColor(value ? "dbd5e4" : "3b3253");
    if (textMusic) textMusic->color = c;
    if (imageArrowR) imageArrowR->color = c;
    if (imageArrowL) imageArrowL->color = c;
    if (musicGroup) {
        musicGroup->interactable = value;
        musicGroup->blocksRaycasts = value;
    }
}

void PopupPause::Fields(FieldVisitor& v) {
    v.Field("isOn", isOn);
}
