#include "play/StayInField.h"

#include <algorithm>

#include "core/GameObject.h"

using namespace engine;

float StayInField::Limit(float halfWidth, const std::string& text, float characterSize) {
    // Labels are digits and signs (one byte each), bold ones about 0.7 of the letter height wide; a
    // little air at the wall.
    float half = static_cast<float>(text.size()) * characterSize * 0.36f;
    return std::max(0.f, halfWidth - half - characterSize * 0.2f);
}

void StayInField::LateUpdate() {
    if (!label) return;
    float limit = Limit(halfWidth, label->text, label->characterSize);
    Vector3 p = transform().position();
    float x = std::clamp(p.x, -limit, limit);
    if (x != p.x) transform().SetPosition({x, p.y, p.z});
}
