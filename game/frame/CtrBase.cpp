#include "CtrBase.h"

#include "GameManager.h"
#include "PlayManager.h"

void CtrBase::Awake() {
    if (PlayManager* pm = PlayManager::Instance()) pm->currentBase(this);
}

void CtrBase::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->SetSystem();
}
