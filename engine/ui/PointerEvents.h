#pragma once
// What the UI module tells a component about the pointer. A component opts in by also deriving
// from one of these interfaces; the module finds it on the hit object or the nearest parent that
// has one. The interfaces are not components and own nothing.
#include "core/Math.h"

namespace engine {

class GameObject;

// Positions in screen pixels, origin at the top left, y down.
struct PointerEventData {
    Vector2 position;
    Vector2 delta;                       // movement since the last event of this press
    GameObject* pointerPress = nullptr;  // the object that took the press; valid during the call
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

// Sent to the object found at press time, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Sent to the object found at press time while the pointer moves, even outside it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

// Sent when the pointer goes down and up over the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace engine
