#pragma once
// The splash: the logo fades in and out, the shared UI is made, and the home screen follows
// about 3.2 s after the start.
#include "frame/CtrBase.h"
#include "ui/Image.h"

class CtrSplash : public CtrBase {
public:
    engine::ui::Image* logo = nullptr;

    void Awake() override;
    void Start() override;

private:
    engine::Routine StartCo();
    engine::Routine CheckUpdateCo();
};
