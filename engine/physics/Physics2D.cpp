/*
 * Forwards ray casts to the active scene's PhysicsWorld and keeps one layer matrix shared by all
 * scenes: bit b of row a is set while layers a and b touch. With no engine, scene or world, a ray
 * cast returns an empty hit.
 */
#include "physics/Physics2D.h"

#include <array>

#include "core/Engine.h"
#include "physics/PhysicsWorld.h"

namespace engine {

namespace {
std::array<unsigned, 32>& Matrix() {
    static std::array<unsigned, 32> m = [] {
        std::array<unsigned, 32> a;
        a.fill(0xFFFFFFFFu);
        return a;
    }();
    return m;
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, unsigned mask) {
    Scene* s = Engine::Current() ? Engine::Current()->ActiveScene() : nullptr;
    PhysicsWorld* w = s ? s->FindModule<PhysicsWorld>() : nullptr;
    if (!w) return {};
    return w->Raycast(origin, direction, distance, mask);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    auto& m = Matrix();
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: ignoring 1 and 3 clears bit 3 of
        // row 1 and bit 1 of row 3.
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(Matrix()[static_cast<size_t>(a)] & (1u << b));
}

unsigned Physics2D::CollisionMask(int layer) {
    // A layer outside 0 to 31 has no row and touches everything.
    return layer >= 0 && layer < 32 ? Matrix()[static_cast<size_t>(layer)] : 0xFFFFFFFFu;
}

void Physics2D::ResetCollisionMatrix() {
    Matrix().fill(0xFFFFFFFFu);
}

}  // namespace engine
