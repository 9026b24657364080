/*
 * Hands out the game's sprites by key, drawing each at most once per run. The sprite methods build
 * a key and a small drawing function and leave the rest to Cached, which looks in memory, then in
 * the art cache, and draws last. The ball colours skip all this and come straight from the skin
 * table. Callers get pointers they do not own, valid for the run.
 */
#include "GameArt.h"

#include <map>
#include <memory>

#include "ArtCache.h"
#include "ArtGenerator.h"
#include "BallSkinTable.h"
#include "FieldArt.h"
#include "IconArt.h"

using engine::ArtGenerator;
using engine::Sprite;

namespace {
// Each drawing function is a type of its own and so gets its own map, but ArtCache is shared by
// all. A key must therefore be unique across the whole file, or one picture could be loaded in
// place of another.
template <class Make>
const Sprite* Cached(const std::string& key, float pixelsPerUnit, Make make) {
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    auto& slot = cache[key];
    if (!slot) {
        slot = std::make_unique<Sprite>();
        slot->name = key;
        slot->pixelsPerUnit = pixelsPerUnit;
        if (!ArtCache::Load(key, *slot)) {
            make(*slot);
            ArtCache::Store(key, *slot);
        }
    }
    return slot.get();
}
}  // namespace

// The tier is clamped before the key is made, so tier 12 gives "brick9", the same sprite as tier
// 9.
const Sprite* GameArt::Brick(int tier) {
    if (tier < 0) tier = 0;
    if (tier >= kBrickTiers) tier = kBrickTiers - 1;
    return Cached("brick" + std::to_string(tier), 100,
                  [tier](Sprite& s) { s.image = FieldArt::BrickTier(tier, kBrickTiers); });
}
const Sprite* GameArt::BrickShadow() {
    return Cached("brickShadow", 100, [](Sprite& s) { s.image = FieldArt::BrickShadow(); });
}
const Sprite* GameArt::Ball(int skin) {
    return Cached("ball" + std::to_string(skin), 100,
                  [skin](Sprite& s) { s.image = BallSkinTable::Picture(skin); });
}
engine::Color GameArt::BallGlow(int skin) {
    return BallSkinTable::Get(skin).glow;
}
engine::Color GameArt::BallStreak(int skin) {
    return BallSkinTable::Get(skin).streak;
}

const Sprite* GameArt::Pickup() {
    return Cached("pickup", 100, [](Sprite& s) { s.image = FieldArt::PickupRing(); });
}
const Sprite* GameArt::Circle() {
    return Cached("circle", 100, [](Sprite& s) { s.image = ArtGenerator::Circle(32); });
}
const Sprite* GameArt::Ring() {
    return Cached("ring", 100, [](Sprite& s) { s.image = ArtGenerator::Ring(160, 18); });
}
const Sprite* GameArt::BounceMarker() {
    return Cached("bounce", 100, [](Sprite& s) { s.image = FieldArt::BounceMarker(); });
}
const Sprite* GameArt::Glow() {
    return Cached("glow", 100, [](Sprite& s) { s.image = ArtGenerator::GlowDot(); });
}
const Sprite* GameArt::ComboBadge(int combo) {
    return Cached("combo" + std::to_string(combo), 100,
                  [combo](Sprite& s) { s.image = FieldArt::ComboBadge(combo); });
}
const Sprite* GameArt::Panel() {
    // Both calls take the same 24; change them together, or the slice border no longer fits the
    // drawn corners.
    return Cached("panel", 100, [](Sprite& s) {
        s.image = ArtGenerator::RoundedPanel(24, 0);
        s.border = ArtGenerator::RoundedPanelBorder(24);
    });
}
const Sprite* GameArt::Icon(const std::string& name) {
    return Cached("icon_" + name, 100, [name](Sprite& s) { s.image = IconArt::Icon(name); });
}
// The first call for a key decides: a later one with another `draw` or `border` gets the first
// sprite back. Capturing by reference is enough because Cached runs the function before it
// returns.
const Sprite* GameArt::Drawn(const std::string& key, const std::function<engine::Image()>& draw,
                             engine::SliceBorder border) {
    return Cached("drawn_" + key, 100, [&](Sprite& s) {
        s.image = draw();
        s.border = border;
    });
}
