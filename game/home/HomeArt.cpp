#include "HomeArt.h"

#include "ArtCanvas.h"
#include "GameArt.h"

using namespace engine;
using namespace engine::art;

namespace HomeArt {

const Sprite* ProfileIcon(int) {
    // Icon 0: the smiling ball.
    return GameArt::Ball(20);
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

const Sprite* Ring() {
    return GameArt::Drawn("ring", [] {
        ArtCanvas cv(160, 160);
        cv.Fill([](V p) { return std::fabs(Circle(p, {80, 80}, 72)) - 6; }, Color{1, 1, 1, 1});
        return cv.ToImage();
    });
}

}  // namespace HomeArt
