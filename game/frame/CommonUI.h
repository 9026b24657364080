#pragma once
// The shared UI overlay that lives as long as the scene-flow service: the toast, the screen fade
// and the switch for UI input.
#include <string>
#include <vector>

#include "Component.h"
#include "Ref.h"

class CommonUI : public engine::Component {
public:
    engine::Ref<engine::GameObject> eventSystem;

    void SetToast(const std::string& info, float time);
    void SetTouch(bool value);
    void PointAtMainCamera() {}

    // Every toast of the run, in order (the headless dump lists them).
    static std::vector<std::string>& ToastLog();
};
