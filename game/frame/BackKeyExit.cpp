/*
 * On Escape, creates the exit popup unless a PlayManager exists and says a popup is already on.
 */
#include "BackKeyExit.h"

#include "Input.h"
#include "PlayManager.h"
#include "Resources.h"
#include "Template.h"

void BackKeyExit::Update() {
    if (!engine::Input::GetKeyDown("Escape")) return;
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isPopupOn) return;
    engine::Instantiate(engine::Resources::LoadTemplate("Popup/Popup_Exit"), {}, 0);
}
