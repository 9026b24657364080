#include "play/AutoPlay.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Random.h"
#include "core/Time.h"
#include "input/Input.h"
#include "input/ScreenFit.h"
#include "play/CtrGame.h"
#include "play/GuideLine.h"
#include "play/Player.h"
#include "render/Camera.h"

using namespace engine;

void AutoPlay::Install(Engine& engine) {
    engine.AddModule(std::make_unique<AutoPlay>(Random::seed()));
}

void AutoPlay::OnEndOfFrame() {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    Camera* cam = Camera::main();
    if (!game || !player || !player->guideLine || !cam) return;
    if (!player->activeBall.empty()) {
        // A long volley is called home, as a player would, once the button allows it.
        volleyFor += Time::deltaTime();
        if (volleyFor > 12.f && !returnAsked) {
            returnAsked = true;
            Input::Queue({PointerAction::Kind::KeyDown, {}, "R"});
            Input::Queue({PointerAction::Kind::KeyUp, {}, "R"});
        }
    } else {
        volleyFor = 0;
        returnAsked = false;
    }
    if (game->IsLock() || !player->gameObject->activeInHierarchy()) {
        readyFor = 0;
        return;
    }
    readyFor += Time::deltaTime();
    if (readyFor < thinkTime) return;
    readyFor = 0;
    // The same angles a player can reach by dragging: never flatter than 7 degrees. The press
    // lands on the field two units from the pivot along the aim, where no button sits.
    float a = std::uniform_real_distribution<float>(-83.f, 83.f)(angles) * kDeg2Rad;
    Vector2 pivot = player->guideLine->transform().position().xy();
    Vector2 at = pivot + Vector2{-std::sin(a), std::cos(a)} * 2.f;
    Vector2 window = ScreenFit::ScreenToWindow(cam->WorldToScreenPoint(at));
    Input::Queue({PointerAction::Kind::Down, window, {}});
    Input::Queue({PointerAction::Kind::Up, window, {}});
    ++shots;
}
