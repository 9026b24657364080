#pragma once
// The popup that asks whether to quit the game, made from "Popup/Popup_Exit" when the player
// presses the back key on the home screen. The back key again closes it.
#include "frame/PopupBase.h"

class PopupExit : public PopupBase {
public:
    void Update() override;
    // Quits once: a second press while the app winds down does nothing.
    void Click_Okay();
    void Fields(engine::FieldVisitor& v) override;

    bool isQuit = false;
};
