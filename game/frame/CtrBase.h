#pragma once
// Base of the scene controllers: on creation it registers as the current scene's controller, and
// before its first frame it runs the device set-up. Derived controllers replace either step.
#include "core/Component.h"

class CtrBase : public engine::Component {
public:
    void Awake() override;
    void Start() override;
};
