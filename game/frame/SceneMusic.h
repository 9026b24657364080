#pragma once
// Starts a scene's music when the scene starts: the home track on the home screen.
#include <string>

#include "core/Component.h"

class SceneMusic : public engine::Component {
public:
    std::string clip;
    void Start() override;
};
