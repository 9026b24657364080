#pragma once
// A floating damage number with three looks: normal, critical and magic. It pops in, rises and
// fades, then hides itself.
#include "core/Component.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"

class TextDamage : public engine::Component {
public:
    engine::Text* textDamage = nullptr;
    engine::Text* textDamageCri = nullptr;
    engine::Text* textDamageMagic = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void Awake() override;
    void Damage(int damage, bool isCritical, int num);
    void Reset();
    void OffTextEffect();
};
