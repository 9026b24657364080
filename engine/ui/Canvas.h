#pragma once
// The root of a screen-space UI. Everything under it is laid out in canvas units on a reference
// resolution and drawn over the world, scaled to fit the screen the way a phone's UI fits any
// handset. A Canvas below another Canvas has no effect: the topmost one lays out and draws all.
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    // Screen pixels per canvas unit, from Screen::width and Screen::height: 0 fits the width, 1
    // the height, values between blend the two on a log scale. 1 when a size is not positive.
    float scaleFactor() const;
    // The whole canvas in canvas units (the screen's size divided by the scale factor).
    Vector2 size() const;
    // Every canvas that exists, in any state; the UI module picks the active ones.
    static const std::vector<Canvas*>& All();
    // Ties in sortingOrder draw in creation order.
    long creationOrder() const { return serial; }

    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    // Higher orders draw on top and get the pointer first.
    int sortingOrder = 0;

private:
    long serial;
};

}  // namespace engine
