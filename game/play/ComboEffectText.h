#pragma once
// The banner over the field for the two bonuses of a turn: the lucky card (the tenth brick of a
// turn, +200) and the all-clear card (+100, or +200 when the turn before also cleared the field).
#include "core/Component.h"
#include "play/BannerAnimation.h"
#include "render/ParticleSystem.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

class ComboEffectText : public engine::Component {
public:
    BannerAnimation* animAllClear = nullptr;
    engine::Text* textAllClear = nullptr;
    bool isAllClear = false;
    int allClearCount = 0;
    engine::ParticleSystem* fxShot = nullptr;
    BannerAnimation* animLucky = nullptr;
    engine::CanvasGroup* imageLucky = nullptr;
    bool isLucky = false;

    void UIReset();
    void AllClear();
    void Lucky();
    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine AllClearCo();
    engine::Routine LuckyCo();
};
