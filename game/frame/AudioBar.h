#pragma once
// A volume bar over the engine Slider on the same object: it shows the stored effect or music
// volume, stores and applies what the player drags it to, and shows a muted icon at 0.
#include <functional>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ref.h"
#include "ui/Image.h"
#include "ui/Slider.h"

enum class SliderType { Effect = 0, Music = 1 };

class AudioBar : public engine::Component {
public:
    // The stored volume of this bar's type (Data::VolumeEffect or Data::VolumeMusic).
    float Value() const;
    void Value(float value);

    // Finds the slider, shows the stored volume on it and listens to it.
    void Awake() override;
    // The slider moved: clamp, store, apply to the sound service, and update the icon.
    void OnDrag();
    // The player let go of the bar.
    void OnPointerUp();
    // Shows the muted look at 0 and tells onSoundOnOff; call it after wiring the hook late.
    void SetIcon();
    void Fields(engine::FieldVisitor& v) override;

    SliderType sliderType = SliderType::Effect;
    engine::Ref<engine::Slider> slider;
    engine::Color colorMute{0.55f, 0.55f, 0.6f, 1};
    engine::Color colorOn{1, 1, 1, 1};
    engine::Ref<engine::ui::Image> audioIcon;
    engine::Ref<engine::GameObject> iconMude;
    // Stands for the pause popup the bar sits in: told whether sound is on. May stay empty.
    std::function<void(bool soundOn)> onSoundOnOff;
};
