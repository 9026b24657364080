#pragma once
// The pause popup: stops the game, shows the best score, and offers home, again, resume and a
// choice of play music track.
#include <vector>

#include "core/Component.h"
#include "render/Sprite.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/Toggle.h"

class PopupPause : public engine::Component {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::Text* textBest = nullptr;
    engine::Toggle* _Switch = nullptr;
    bool isOn = false;
    engine::ui::Image* soundButton = nullptr;
    std::vector<const engine::Sprite*> spriteSoundButton;
    engine::Text* textMusic = nullptr;
    engine::ui::Image* imageArrowR = nullptr;
    engine::ui::Image* imageArrowL = nullptr;
    engine::CanvasGroup* musicGroup = nullptr;

    void UIReset();
    void Open();
    void Close();
    void Click_Home();
    void Click_Again();
    void Click_Music_Left_Arrow();
    void Click_Music_Right_Arrow();
    void SetMusicOnOff(bool value);
    void Fields(engine::FieldVisitor& v) override;

private:
    void ShowTrack();
};
