/*
 * Damage picks one of three child texts, pops it in and lets it rise, and a delayed fade ends in
 * OffTextEffect, which hides it again. Reset also runs at the start of Damage, so an instance can
 * be used again while its last number is still showing.
 */
#include "play/TextDamage.h"

#include "core/GameObject.h"
#include "tween/Tweens.h"
#include "ui/RectTransform.h"
#include "ui/UiTweens.h"

using namespace engine;

namespace {
Text* TextOfChild(GameObject* go, int index) {
    GameObject* child = go->transform.GetChild(index);
    return child ? child->GetComponent<Text>() : nullptr;
}
void Hide(Text* t) {
    if (t) t->gameObject->SetActive(false);
}
}  // namespace

void TextDamage::Awake() {
    canvasGroup = gameObject->GetComponent<CanvasGroup>();
    // The children's order matters: 0 is normal, 1 critical, 2 magic.
    textDamage = TextOfChild(gameObject, 0);
    textDamageCri = TextOfChild(gameObject, 1);
    textDamageMagic = TextOfChild(gameObject, 2);
}

void TextDamage::Reset() {
    Hide(textDamage);
    Hide(textDamageCri);
    Hide(textDamageMagic);
    gameObject->SetActive(false);
    Tweens::Kill(gameObject);
    if (canvasGroup) {
        Tweens::Kill(canvasGroup);
        canvasGroup->transform().localScale = {0, 0, 0};
        canvasGroup->alpha = 1;
    }
}

void TextDamage::Damage(int damage, bool isCritical, int num) {
    // Ends the previous number's tweens, whose pending hide would cut the new one short, and
    // leaves scale 0 and alpha 1 to start from.
    Reset();
    gameObject->SetActive(true);
    float pop = 0.2f;
    Text* shown = nullptr;
    if (isCritical) {
        shown = textDamageCri;
        pop = 0.3f;
    } else {
        // isCritical wins over num; otherwise a nonzero num picks the magic look.
        shown = num != 0 ? textDamageMagic : textDamage;
    }
    if (shown) {
        shown->text = std::to_string(damage);
        shown->gameObject->SetActive(true);
    }
    if (canvasGroup) {
        Tweens::Scale(canvasGroup->gameObject, 1.f, pop).SetEase(Ease::OutBack);
        // Hidden 0.65 s after the call: 0.5 s of delay and 0.15 s of fading.
        UiTweens::Fade(canvasGroup, 0, 0.15f)
            .SetEase(Ease::Linear)
            .SetDelay(0.5f)
            .OnComplete([this] { OffTextEffect(); });
    }
    if (auto* rt = gameObject->GetComponent<RectTransform>()) {
        UiTweens::AnchorPosY(rt, 55.f, 0.15f).SetEase(Ease::OutCubic).SetRelative();
    } else {
        Tweens::LocalMoveY(gameObject, 55.f, 0.15f).SetEase(Ease::OutCubic).SetRelative();
    }
}

void TextDamage::OffTextEffect() {
    Reset();
    gameObject->SetActive(false);
}
