/*
 * Draws the player-info box from the stored game data and animates it into view. Awake leaves the
 * box transparent; each SetMyInfo call reads the data afresh, so it can be repeated after a
 * change.
 */
#include "MyInfo.h"

#include "GameData.h"
#include "HomeArt.h"
#include "Level.h"
#include "Tweens.h"
#include "UiTweens.h"

using namespace engine;

void MyInfo::Awake() {
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::Kill(g);
        g->alpha = 0;
    }
}

void MyInfo::SetMyInfo() {
    if (ui::Image* icon = imageIcon.Get())
        icon->sprite = HomeArt::ProfileIcon(GameData::Select_Icon());
    gameObject->SetActive(true);
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::Kill(g);
        UiTweens::Fade(g, 1, 0.25f).SetEase(Ease::OutSine);
    }
    std::string name = GameData::NickName();
    if (Text* t = textName.Get()) t->text = name.empty() ? kGuest : name;
    if (Text* t = textLv.Get()) t->text = std::to_string(GameData::PlayerLevel());
    if (Slider* s = slider.Get()) {
        // A repeated call has to stop the earlier tween first, or both would write the same slider
        // value.
        Tweens::Kill(s);
        float share = Level::Share(GameData::PlayerExp(), GameData::PlayerMaxExp());
        Tweens::Float(s, &s->value, share, 0.25f).SetEase(Ease::InOutCubic);
    }
    // Stars are only ever switched on here: one per 900 videos watched.
    int watch = GameData::Watch();
    // The comparison is strict: 900 videos light no star, 901 the first, 1801 the second.
    for (size_t i = 0; i < Stars.size(); ++i)
        if (static_cast<long long>(watch) >
            static_cast<long long>(kVideosPerStar) * static_cast<long long>(i + 1))
            if (GameObject* star = Stars[i].Get()) star->SetActive(true);
}
