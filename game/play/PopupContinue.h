#pragma once
// The continue popup of game over: counts up the game's score and offers to continue the same
// game after a rewarded video, or to decline and go to the result screen. Once a video has been
// watched or has failed, the continue button stays hidden for the rest of the game.
#include "core/Component.h"
#include "core/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

enum class ShowAction;

class PopupContinue : public engine::Component {
public:
    engine::Text* textScore = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    engine::GameObject* btnNoThanks = nullptr;
    engine::GameObject* popupBg = nullptr;
    engine::GameObject* iconAds = nullptr;
    engine::Text* textBest = nullptr;
    engine::Text* textTurn = nullptr;
    engine::GameObject* buttonContinue = nullptr;
    // A rewarded video has been asked for and not answered yet.
    bool isClick = false;

    void UIReset();
    void Open();
    void Close();
    void Click_Continue();
    void Click_NoThanks();

    void OnDisable() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine ScoreCo();
    void OnVideo(ShowAction result);
    int animatedScore = 0;
    // The count-up's looping sound is playing.
    bool isCounting = false;
};
