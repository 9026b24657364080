#pragma once
// The small panel that starts a game. After a long game (turn 50 or more) it offers to play on
// from half its turn and score after a video; each opening halves the saved game again.
#include "CanvasGroup.h"
#include "Component.h"
#include "Image.h"
#include "Ref.h"
#include "Text.h"

class PanelStart : public engine::Component {
public:
    // Hidden look, at once: clear and scaled to 0.9.
    void UIReset();
    // Opens the panel, or starts a new game at once when the saved game is too short to offer.
    void SetPanelStart();
    void Click_Play();
    void Click_Replay();
    void Close();
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> textTurnScore;
    engine::Ref<engine::ui::Image> replayLight;
    bool isClick = false;

    // The saved game is offered from this turn on.
    static constexpr int kOfferTurn = 50;
    // The captions before the figures of the saved game, smaller and muted.
    static constexpr const char* kCaptionOpen = "<size=36><color=#b8aedb>";
    static constexpr const char* kCaptionClose = "</color></size> ";
};
