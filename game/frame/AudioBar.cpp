/*
 * Ties a volume slider to one of two stored volumes, music or effects, chosen by sliderType. Awake
 * loads the stored value into the slider and subscribes to it; each drag then stores the new
 * value, tells the sound manager and refreshes the mute display, while releasing the pointer plays
 * a click.
 */
#include "frame/AudioBar.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "frame/Data.h"
#include "frame/SoundList.h"
#include "frame/SoundManager.h"

using namespace engine;

float AudioBar::Value() const {
    return sliderType == SliderType::Music ? Data::VolumeMusic() : Data::VolumeEffect();
}

void AudioBar::Value(float value) {
    if (sliderType == SliderType::Music)
        Data::VolumeMusic(value);
    else
        Data::VolumeEffect(value);
}

void AudioBar::Awake() {
    slider = gameObject->GetComponent<Slider>();
    if (!slider) {
        Log::Error("AudioBar on " + gameObject->name + " has no Slider beside it");
        return;
    }
    slider->SetValueWithoutNotify(Value());
    SetIcon();
    // Both die with this object, so the captured pointer never outlives us.
    slider->AddListener([this](float) { OnDrag(); });
    slider->AddPointerUpListener([this] { OnPointerUp(); });
}

void AudioBar::OnDrag() {
    Slider* s = slider.Get();
    if (!s) return;
    float v = Clamp01(s->value);
    // Written back without notifying, so the correction does not call OnDrag again; 1.3 becomes 1.
    if (v != s->value) s->SetValueWithoutNotify(v);
    // Stored before the sound manager is called, because its setters are passed no volume.
    Value(v);
    if (SoundManager* sm = SoundManager::Instance()) {
        if (sliderType == SliderType::Music)
            sm->SetBgmVolume();
        else
            sm->SetEffectVolume();
    }
    SetIcon();
}

void AudioBar::OnPointerUp() {
    if (SoundManager* sm = SoundManager::Instance())
        sm->PlayEffect(SoundList::sound_common_btn_in, 1);
}

void AudioBar::SetIcon() {
    Slider* s = slider.Get();
    // A missing slider counts as muted, as does a value of exactly 0.
    bool on = s && s->value > 0;
    if (onSoundOnOff) onSoundOnOff(on);
    if (GameObject* mute = iconMude.Get()) mute->SetActive(!on);
    if (ui::Image* icon = audioIcon.Get()) icon->color = on ? colorOn : colorMute;
}

void AudioBar::Fields(FieldVisitor& v) {
    int type = static_cast<int>(sliderType);
    v.Field("sliderType", type);
    // Any number other than 1 becomes Effect, so 7 cannot leave an invalid type.
    sliderType = type == 1 ? SliderType::Music : SliderType::Effect;
}
