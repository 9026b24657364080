#pragma once
// The player-info box of the home screen: picture, nickname, level, experience bar and the stars
// earned by watching videos.
#include <vector>

#include "CanvasGroup.h"
#include "Component.h"
#include "GameObject.h"
#include "Image.h"
#include "Ref.h"
#include "Slider.h"
#include "Text.h"

class MyInfo : public engine::Component {
public:
    // A star lights for every this many videos watched.
    static constexpr int kVideosPerStar = 900;
    // The box starts transparent; SetMyInfo fades it in.
    void Awake() override;
    void SetMyInfo();

    engine::Ref<engine::ui::Image> imageIcon;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textLv;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::vector<engine::Ref<engine::GameObject>> Stars;

    // Shown for a player who has no nickname yet.
    static constexpr const char* kGuest = "Guest";
};
