#pragma once
// The title: shows the loading spinner while the login check runs, then goes home. No step of
// the game loads this scene; it is kept for a login screen in front of home.
#include "core/Ref.h"
#include "frame/CtrBase.h"
#include "frame/LoadingAnim.h"

class CtrTitle : public CtrBase {
public:
    void Start() override;

    engine::Ref<LoadingAnim> loadingAnim;

private:
    engine::Routine StartCo();
    engine::Routine LogInCheckCo();
};
