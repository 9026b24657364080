#include "GameArt.h"

#include <map>
#include <memory>

#include "ArtGenerator.h"

using engine::ArtGenerator;
using engine::Sprite;

namespace {
template <class Make>
const Sprite* Cached(const std::string& key, float pixelsPerUnit, Make make) {
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    auto& slot = cache[key];
    if (!slot) {
        slot = std::make_unique<Sprite>();
        slot->name = key;
        slot->pixelsPerUnit = pixelsPerUnit;
        make(*slot);
    }
    return slot.get();
}
}  // namespace

const Sprite* GameArt::Brick(int tier) {
    if (tier < 0) tier = 0;
    if (tier >= kBrickTiers) tier = kBrickTiers - 1;
    return Cached("brick" + std::to_string(tier), 100,
                  [tier](Sprite& s) { s.image = ArtGenerator::BrickTier(tier, kBrickTiers); });
}
const Sprite* GameArt::BrickShadow() {
    return Cached("brickShadow", 100, [](Sprite& s) { s.image = ArtGenerator::BrickShadow(); });
}
const Sprite* GameArt::Ball(int skin) {
    return Cached("ball" + std::to_string(skin), 100,
                  [skin](Sprite& s) { s.image = ArtGenerator::Ball(skin); });
}
engine::Color GameArt::BallGlow(int skin) {
    // The night-sky and sunset balls shine.
    switch (skin) {
        case 16:
            return {0.2f, 0.95f, 0.85f, 0.55f};
        case 17:
            return {1, 0.85f, 0.3f, 0.6f};
        case 19:
            return {0.75f, 0.5f, 1, 0.6f};
        case 25:
            return {1, 0.45f, 0.7f, 0.55f};
        case 26:
            return {0.6f, 0.45f, 1, 0.7f};
        default:
            return {0, 0, 0, 0};
    }
}
engine::Color GameArt::BallStreak(int skin) {
    // The fast-looking balls leave a streak.
    switch (skin) {
        case 11:
            return {1, 0.3f, 0.35f, 0.55f};
        case 13:
            return {0.3f, 0.8f, 1, 0.55f};
        case 15:
            return {1, 0.75f, 0.45f, 0.5f};
        case 25:
            return {1, 0.55f, 0.45f, 0.5f};
        case 26:
            return {0.7f, 0.55f, 1, 0.55f};
        default:
            return {0, 0, 0, 0};
    }
}

const Sprite* GameArt::Pickup() {
    return Cached("pickup", 100, [](Sprite& s) { s.image = ArtGenerator::PickupRing(); });
}
const Sprite* GameArt::Circle() {
    return Cached("circle", 100, [](Sprite& s) { s.image = ArtGenerator::Circle(32); });
}
const Sprite* GameArt::Ring() {
    return Cached("ring", 100, [](Sprite& s) { s.image = ArtGenerator::Ring(160, 18); });
}
const Sprite* GameArt::BounceMarker() {
    return Cached("bounce", 100, [](Sprite& s) { s.image = ArtGenerator::BounceMarker(); });
}
const Sprite* GameArt::Glow() {
    return Cached("glow", 100, [](Sprite& s) { s.image = ArtGenerator::GlowDot(); });
}
const Sprite* GameArt::ComboBadge(int combo) {
    return Cached("combo" + std::to_string(combo), 100,
                  [combo](Sprite& s) { s.image = ArtGenerator::ComboBadge(combo); });
}
const Sprite* GameArt::Panel() {
    return Cached("panel", 100, [](Sprite& s) {
        s.image = ArtGenerator::RoundedPanel(24, 0);
        s.border = ArtGenerator::RoundedPanelBorder(24);
    });
}
const Sprite* GameArt::Icon(const std::string& name) {
    return Cached("icon_" + name, 100, [name](Sprite& s) { s.image = ArtGenerator::Icon(name); });
}
const Sprite* GameArt::Drawn(const std::string& key, const std::function<engine::Image()>& draw,
                             engine::SliceBorder border) {
    return Cached("drawn_" + key, 100, [&](Sprite& s) {
        s.image = draw();
        s.border = border;
    });
}
