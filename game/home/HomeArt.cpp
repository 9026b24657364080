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

const Sprite* Ring() {
    return ProgressArt::Ring();
}

}  // namespace HomeArt
