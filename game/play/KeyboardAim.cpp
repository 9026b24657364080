/*
 * Polls the keys and the wheel once a frame and passes them to the HUD, the aim pivot and the
 * shooter. The order matters: pause comes first, then the call home, then the lock check that
 * guards aiming and firing.
 */
#include "play/KeyboardAim.h"

#include "core/Time.h"
#include "input/Input.h"
#include "play/CtrGame.h"
#include "play/CtrUI.h"
#include "play/Player.h"
#include "play/PopupPause.h"

using namespace engine;

void KeyboardAim::Update() {
    CtrUI* ui = CtrUI::instance();
    PopupPause* pause = ui ? ui->_PopupPause.Get() : nullptr;
    if (Input::GetKeyDown("P") && pause && CtrUI::PauseKeysAnswer()) {
        if (pause->isOn)
            pause->Close();
        else
            ui->Click_Pause();
        // The frame that toggles the pause ends here, so a fire key pressed with P does not shoot.
        return;
    }
    // Nothing on the field answers while the game is paused.
    if (pause && pause->isOn) return;
    // Read ahead of the lock check because the lock is up while balls fly, which is when they are
    // called home.
    if (Input::GetKeyDown("R") && ui) ui->Click_ReturnBall();

    CtrGame* game = CtrGame::instance();
    Player* player = Player::instance();
    if (!playerCenter || !game || game->IsLock() || !player ||
        !player->gameObject->activeInHierarchy())
        return;
    // Holding an arrow for half a second turns the aim 30 degrees, or 5 with Shift; both arrows
    // together cancel out.
    bool fine = Input::GetKey("Left Shift") || Input::GetKey("Right Shift");
    float turn = (Input::GetKey("Left") ? 1.f : 0.f) - (Input::GetKey("Right") ? 1.f : 0.f);
    // Positive angles lean left, as the pointer's aim does.
    float delta = turn * (fine ? fineSpeed : turnSpeed) * Time::deltaTime() +
                  Input::mouseScrollDelta().y * wheelStep;
    if (delta != 0)
        playerCenter->transform.SetRotation(
            Clamp(playerCenter->transform.rotation() + delta, -83.f, 83.f));
    // Firing comes after the turn, so the pivot already holds this frame's aim.
    if (Input::GetKeyDown("Space") || Input::GetKeyDown("Return") ||
        Input::GetKeyDown("Keypad Enter"))
        player->ShotBall();
}
