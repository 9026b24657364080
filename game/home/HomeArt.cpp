#include "HomeArt.h"

#include "ArtCanvas.h"
#include "GameArt.h"
#include "ProfileIcons.h"
#include "ProgressArt.h"

using namespace engine;
using namespace engine::art;

namespace HomeArt {

const Sprite* ProfileIcon(int number) {
    return ProfileIcons::Picture(number);
}

const Sprite* Person() {
    return GameArt::Drawn("person", [] {
        ArtCanvas cv(128, 128);
        cv.Fill(
            [](V p) {
                float head = Circle(p, {64, 44}, 22);
                float body = Intersect(Ellipse(p, {64, 112}, {42, 40}), p.y - 108.f);
                return Union(head, Subtract(body, Circle(p, {64, 44}, 28)));
            },
            Color{1, 1, 1, 1});
        return cv.ToImage();
    });
}

const Sprite* Pencil() {
    return GameArt::Drawn("pencil", [] {
        ArtCanvas cv(128, 128);
        // Drawn upright about the centre, then laid at 45 degrees, tip down to the left.
        auto upright = [](V p) {
            float body = engine::art::Box(p, {64, 52}, {13, 34}, 3);
            float tip = Polygon(p, {{51, 88}, {77, 88}, {64, 114}});
            float cap = engine::art::Box(p, {64, 14}, {13, 8}, 5);
            return Union(Union(body, tip), cap);
        };
        cv.Fill([&](V p) { return upright(Turn(p, {64, 64}, -45)); }, Color{1, 1, 1, 1});
        // The band between the cap and the body, cut out so the glyph reads as a pencil.
        cv.Erase([](V p) {
            V q = Turn(p, {64, 64}, -45);
            return engine::art::Box(q, {64, 25}, {15, 2.5f});
        });
        return cv.ToImage();
    });
}

const Sprite* Ring() {
    return ProgressArt::Ring();
}

}  // namespace HomeArt
