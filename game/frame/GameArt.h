#pragma once
// The game's sprites, drawn by code on first use and kept for the run: bricks by tier, ball skins,
// the pickup ring, particles, combo badges, panels and icons. Where the art cache is on (a
// window), a picture drawn by an earlier run of the same art is read back instead.
#include <functional>
#include <string>

#include "Sprite.h"

class GameArt {
public:
    static constexpr int kBrickTiers = 10;
    static const engine::Sprite* Brick(int tier);
    static const engine::Sprite* BrickShadow();
    static const engine::Sprite* Ball(int skin);
    // The glow around ball skin `skin` and the streak it leaves in play (from BallSkinTable);
    // alpha 0 for none.
    static engine::Color BallGlow(int skin);
    static engine::Color BallStreak(int skin);
    static const engine::Sprite* Pickup();
    static const engine::Sprite* Circle();
    // A crisp ring, for meters filled round.
    static const engine::Sprite* Ring();
    static const engine::Sprite* BounceMarker();
    static const engine::Sprite* Glow();
    static const engine::Sprite* ComboBadge(int combo);
    static const engine::Sprite* Panel();
    static const engine::Sprite* Icon(const std::string& name);
    // A screen's own picture under `key`, drawn by `draw` on first use and kept like the rest.
    static const engine::Sprite* Drawn(const std::string& key,
                                       const std::function<engine::Image()>& draw,
                                       engine::SliceBorder border = {});
};
