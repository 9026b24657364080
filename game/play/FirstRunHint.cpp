#include "play/FirstRunHint.h"

#include <algorithm>
#include <cmath>

#include "core/Time.h"
#include "frame/GameData.h"
#include "play/CtrGame.h"
#include "play/Instance.h"
#include "ui/Image.h"

using namespace engine;

namespace {
// One round of the hand, in seconds: it presses, drags up and to the left, lets go, rests.
constexpr float kPress = 0.35f, kDrag = 1.1f, kRelease = 0.45f, kRest = 0.5f;
constexpr float kRound = kPress + kDrag + kRelease + kRest;
// Where the drag starts and ends, in canvas units from the screen's centre.
constexpr Vector2 kFrom{80, -420}, kTo{-230, -150};

float Smooth(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3 - 2 * t);
}
}  // namespace

Ref<FirstRunHint> FirstRunHint::_instance;
FirstRunHint* FirstRunHint::instance() {
    return LazyInstance(_instance);
}

void FirstRunHint::Fired() {
    if (!GameData::HintAimShown()) GameData::HintAimShown(true);
    if (GameObject* g = hintAim.Get()) g->SetActive(false);
}

void FirstRunHint::RocketCharged() {
    if (GameData::HintRocketShown()) return;
    GameData::HintRocketShown(true);
    rocketLeft = kRocketHintSeconds;
    if (GameObject* g = hintRocket.Get()) g->SetActive(true);
}

void FirstRunHint::RocketUsed() {
    rocketLeft = 0;
    if (GameObject* g = hintRocket.Get()) g->SetActive(false);
}

void FirstRunHint::Update() {
    // Real time: the hints keep their pace whatever speed the field runs at.
    const float dt = Time::unscaledDeltaTime();
    if (GameObject* g = hintAim.Get()) {
        CtrGame* game = CtrGame::instance();
        // Shown whenever the field waits for an aim, until the first shot.
        bool waiting = !GameData::HintAimShown() && game && game->isStart && !game->IsLock() &&
                       !game->isGameOver;
        if (waiting != g->activeSelf()) {
            g->SetActive(waiting);
            handTime = 0;
        }
        // A paused game holds the hand where it was, as it holds everything else on the field.
        if (waiting && Time::timeScale() > 0) AnimateHand(dt);
    }
    if (rocketLeft > 0) {
        rocketLeft -= dt;
        if (rocketLeft <= 0) RocketUsed();
    }
}

void FirstRunHint::AnimateHand(float dt) {
    RectTransform* rt = hand.Get();
    if (!rt) return;
    handTime = std::fmod(handTime + dt, kRound);
    float t = handTime;
    float scale = 1, alpha = 1, along = 0;
    if (t < kPress) {  // comes in and presses
        alpha = Smooth(t / kPress);
        scale = 1.15f - 0.2f * Smooth(t / kPress);
    } else if ((t -= kPress) < kDrag) {  // drags: the aim follows
        scale = 0.95f;
        along = Smooth(t / kDrag);
    } else if ((t -= kDrag) < kRelease) {  // lets go: the volley flies
        along = 1;
        scale = 0.95f + 0.25f * Smooth(t / kRelease);
        alpha = 1 - Smooth(t / kRelease);
    } else {
        alpha = 0;
    }
    rt->anchoredPosition = kFrom + (kTo - kFrom) * along;
    rt->gameObject->transform.localScale = {scale, scale, 1};
    if (ui::Image* image = rt->gameObject->GetComponent<ui::Image>()) image->color.a = alpha;
}

void FirstRunHint::Fields(FieldVisitor& v) {
    v.Field("rocketLeft", rocketLeft);
}
