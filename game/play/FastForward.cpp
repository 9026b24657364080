#include "play/FastForward.h"

#include "core/Time.h"
#include "frame/UiBuild.h"
#include "play/Player.h"

using namespace engine;

FastForward* FastForward::Create(Scene& s, GameObject* bottomBar) {
    GameObject* holder =
        UiBuild::Node(s, bottomBar, "FastForward", {{1, 0.5f}, {-275, 0}, {120, 120}});
    FastForward* ff = holder->AddComponent<FastForward>();
    Button* button = UiBuild::AddButton(s, holder, "btnFastForward",
                                        {{0.5f, 0.5f}, {0, 0}, {120, 120}}, {0.24f, 0.5f, 0.78f, 1},
                                        "", "\xC2\xBB", [ff] { ff->Click_FastForward(); });
    ff->btnFastForward = button->gameObject;
    ff->textSpeed = UiBuild::AddText(s, button->gameObject, "textSpeed", "", 30, {1, 1, 1, 1},
                                     {{0.5f, 0}, {0, 22}, {110, 36}});
    return ff;
}

void FastForward::Start() {
    Show(false);
}

void FastForward::Update() {
    Player* player = Player::instance();
    // A volley lasts from the first ball out until every ball is home; balls called home by the
    // return-balls button fly by tween, which the speed does not touch.
    bool flying = player && !player->activeBall.empty() && !player->isReturnBall;
    if (!flying) {
        volleyTime = 0;
        if (speed != 1) SetSpeed(1);
        Show(false);
        return;
    }
    volleyTime += Time::deltaTime();
    if (volleyTime >= kShowAfter) Show(true);
}

void FastForward::Click_FastForward() {
    SetSpeed(speed == 1 ? 2 : speed == 2 ? 4 : 1);
}

void FastForward::SetSpeed(int value) {
    speed = value;
    Time::SetFixedStepRepeat(value);
    if (textSpeed) textSpeed->text = value == 1 ? "" : std::to_string(value) + "\xC3\x97";
}

void FastForward::Show(bool value) {
    if (btnFastForward && btnFastForward->activeSelf() != value) btnFastForward->SetActive(value);
}

void FastForward::OnDisable() {
    // Leaving the field (a new scene, the result screen) never carries the speed along.
    if (speed != 1) SetSpeed(1);
    Time::SetFixedStepRepeat(1);
}

void FastForward::Fields(FieldVisitor& v) {
    v.Field("speed", speed);
    v.Field("volleyTime", volleyTime);
}
