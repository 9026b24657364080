#pragma once
// The game's icons, drawn in code, kIconSize square. Glyph icons are white for tinting: pause,
// play, home, retry, music, sound, mute, arrow_left, arrow_right, return, close, star, settings,
// check, plus, trophy, heart, video. Coloured ones are drawn in their own colours: rocket, coin,
// gem, logo. Pure and deterministic; GameArt keeps what they draw for the run.
#include <string>
#include <vector>

#include "RenderTypes.h"

class IconArt {
public:
    static constexpr int kIconSize = 128;

    // The icon `name`; an unknown name logs a warning and gives a transparent image.
    static engine::Image Icon(const std::string& name);
    static std::vector<std::string> IconNames();
};
