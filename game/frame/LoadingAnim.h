#pragma once
// The spinning loading indicator: a group that fades in and out on real time, with a spinner
// inside it that turns once a second while the group is shown.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/CanvasGroup.h"

class LoadingAnim : public engine::Component {
public:
    // true: show the group and start the spinner; false: fade out, then stop and hide both.
    void SetLoading(bool value);

    engine::Ref<engine::CanvasGroup> canvasGroupLoading;
    engine::Ref<engine::GameObject> loading;
};
