#pragma once
// A small animation player for the bonus banners, drawn by code: a named skin, a reset to the
// set-up pose, and a named animation played once. Its "animation" swings the card in over rays
// turning behind it (the all-clear) or over a burst of confetti (the lucky card); the skin "x2"
// adds the doubled-bonus medal.
#include <string>

#include "ui/Graphic.h"

class BannerAnimation : public engine::Graphic {
public:
    enum class Style { Rays, Confetti };
    Style style = Style::Rays;
    std::string title = "ALL CLEAR";
    engine::Color accent{1.f, 0.8f, 0.2f, 1.f};

    void SetSkin(const std::string& skinName);
    const std::string& Skin() const { return skin; }
    void SetToSetupPose();
    void PlayAnimation(int track, const std::string& animationName, bool loop);
    bool IsPlaying() const { return playing; }

    void Update() override;
    void Draw(const DrawArgs& args) override;
    void Fields(engine::FieldVisitor& v) override;

private:
    std::string skin = "None";
    std::string animation;
    float time = 0;
    bool playing = false;
    bool looping = false;
    static constexpr float kLength = 1.5f;
};
