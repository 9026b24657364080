/*
 * Finds the camera to draw with and converts between screen pixels and world units, flipping y
 * because screen y points down and world y up.
 */
#include "render/Camera.h"

#include "core/Engine.h"
#include "core/GameObject.h"
#include "input/Screen.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // The active scene comes first, so its tagged camera wins over a persistent one.
    for (Scene* s : {e->ActiveScene(), e->PersistentScene()}) {
        if (!s) continue;
        for (auto& o : s->Objects())
            if (o->IsAlive() && o->activeInHierarchy() && o->tag == "MainCamera")
                if (Camera* c = o->GetComponent<Camera>()) return c;
    }
    return e->FindObjectOfType<Camera>();
}

float Camera::PixelsPerUnit() const {
    // A height of 720 and size 5 give 72 pixels per unit; the fallback of 1 keeps a size of zero
    // from dividing by zero.
    return orthographicSize > 0 ? Screen::height / (2.f * orthographicSize) : 1.f;
}

Vector2 Camera::ScreenToWorldPoint(Vector2 s) const {
    Vector2 c = transform().position().xy();
    float ppu = PixelsPerUnit();
    return {c.x + (s.x - Screen::width * 0.5f) / ppu, c.y + (Screen::height * 0.5f - s.y) / ppu};
}

Vector2 Camera::WorldToScreenPoint(Vector2 w) const {
    Vector2 c = transform().position().xy();
    float ppu = PixelsPerUnit();
    return {(w.x - c.x) * ppu + Screen::width * 0.5f, Screen::height * 0.5f - (w.y - c.y) * ppu};
}

}  // namespace engine
