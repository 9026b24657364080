#pragma once
// The hints of a player's first games: on the field, until the player has fired once, a hand
// shows the press, the drag that aims and the release that fires; the first time the rocket is
// charged, one line says what it does. Each is shown once, remembered in the stored record.
#include "Component.h"
#include "GameObject.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Text.h"

class FirstRunHint : public engine::Component {
public:
    static FirstRunHint* instance();

    // Seconds the rocket's line stays up, unless the rocket is used first.
    static constexpr float kRocketHintSeconds = 5;
    static constexpr const char* kAimText = "Drag to aim, release to fire";
    static constexpr const char* kRocketText = "Rocket ready! Tap it, then pick a column";

    // The shooter has fired: the aim hint is done with for good.
    void Fired();
    // The rocket has just charged up.
    void RocketCharged();
    // The rocket was used or its overlay opened: its line goes.
    void RocketUsed();

    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::GameObject> hintAim;
    engine::Ref<engine::RectTransform> hand;
    engine::Ref<engine::GameObject> hintRocket;

private:
    void AnimateHand(float dt);
    static engine::Ref<FirstRunHint> _instance;
    float handTime = 0;
    float rocketLeft = 0;
};
