/*
 * Registers the controller and runs system set-up, skipping either step without its manager.
 */
#include "frame/CtrBase.h"

#include "frame/GameManager.h"
#include "frame/PlayManager.h"

void CtrBase::Awake() {
    if (PlayManager* pm = PlayManager::Instance()) pm->currentBase(this);
}

void CtrBase::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->SetSystem();
}
