#include "AutoPlay.h"

#include "CtrGame.h"
#include "CtrUI.h"
#include "GameObject.h"
#include "GuideLine.h"
#include "Player.h"
#include "Random.h"
#include "Time.h"

void AutoPlay::Update() {
    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    if (!game || !player || !player->guideLine) return;
    if (!player->activeBall.empty()) {
        // A long volley is called home, as a player would, once the button allows it.
        volleyFor += engine::Time::deltaTime();
        if (volleyFor > 12.f)
            if (CtrUI* ui = CtrUI::instance()) ui->Click_ReturnBall();
    } else {
        volleyFor = 0;
    }
    if (game->IsLock() || !player->gameObject->activeInHierarchy()) {
        readyFor = 0;
        return;
    }
    readyFor += engine::Time::deltaTime();
    if (readyFor < thinkTime) return;
    readyFor = 0;
    // The same angles a player can reach by dragging: never flatter than 7 degrees.
    player->guideLine->transform().SetRotation(engine::Random::Range(-83.f, 83.f));
    ++shots;
    player->ShotBall();
}
