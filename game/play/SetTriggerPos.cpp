/*
 * Shifts the sensor once, on the axis and in the direction its side calls for.
 */
#include "play/SetTriggerPos.h"

#include "core/GameObject.h"

void SetTriggerPos::Start() {
    engine::Vector3& p = transform().localPosition;
    float r = ballRadius;
    switch (triggerType) {
        case TriggerType::Left:
            // With radius 0.2, x = -3.6 becomes -3.4.
            p.x += r;
            break;
        case TriggerType::Right:
            p.x -= r;
            break;
        case TriggerType::Top:
            p.y -= r;
            break;
        case TriggerType::Bot:
            p.y += r;
            break;
    }
}
