#include "core/Transform.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Scene.h"

using namespace engine;

namespace {

// The world pose as the plain recursive formulas give it, with a sine and cosine at every
// level: what the game's replays were recorded with, so a faster pose must match it to the bit.
Vector2 ReferencePoint(const Transform& t, Vector2 local) {
    Vector2 scaled{local.x * t.localScale.x, local.y * t.localScale.y};
    Vector2 v = Rotate(scaled, t.localRotation) + t.localPosition.xy();
    return t.parent() ? ReferencePoint(t.parent()->transform, v) : v;
}

Vector3 ReferencePosition(const Transform& t) {
    if (!t.parent()) return t.localPosition;
    const Transform& p = t.parent()->transform;
    Vector2 w = ReferencePoint(p, t.localPosition.xy());
    return {w.x, w.y, ReferencePosition(p).z + t.localPosition.z};
}

Vector2 ReferenceInverse(const Transform& t, Vector2 world) {
    Vector2 v = t.parent() ? ReferenceInverse(t.parent()->transform, world) : world;
    v = Rotate(v - t.localPosition.xy(), -t.localRotation);
    return {t.localScale.x != 0 ? v.x / t.localScale.x : 0,
            t.localScale.y != 0 ? v.y / t.localScale.y : 0};
}

// Every bit, a zero's sign included; a NaN is a NaN whatever its sign.
bool Same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

::testing::AssertionResult SameBits(Vector3 got, Vector3 want) {
    if (Same(got.x, want.x) && Same(got.y, want.y) && Same(got.z, want.z))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z
                                         << "), want (" << want.x << ", " << want.y << ", "
                                         << want.z << ")";
}

}  // namespace

// Chains of three objects whose turns are zero of either sign, real angles or NaN, with
// mirrored and zero scales, negative zeros and an infinity in their positions, and every mix of
// signed zeros in turns and positions (where only the sign of a zero tells them apart): world
// positions, points both ways and a position set in the world come out as the recursive
// formulas give them.
TEST(Transform, WorldPosesMatchTheRecursiveFormulasToTheBit) {
    Engine engine;
    Scene& scene = *engine.ActiveScene();
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* middle = scene.CreateGameObject("Middle", root);
    GameObject* leaf = scene.CreateGameObject("Leaf", middle);
    GameObject* chain[] = {root, middle, leaf};
    auto check = [&](int i) {
        const Transform& t = leaf->transform;
        ASSERT_TRUE(SameBits(t.position(), ReferencePosition(t))) << "case " << i;
        for (Vector2 p : {Vector2{0.75f, -0.f}, Vector2{-0.f, 0.f}}) {
            Vector2 there = t.TransformPoint(p), want = ReferencePoint(t, p);
            ASSERT_TRUE(SameBits({there.x, there.y, 0}, {want.x, want.y, 0})) << "case " << i;
            Vector2 back = t.InverseTransformPoint(p), wantBack = ReferenceInverse(t, p);
            ASSERT_TRUE(SameBits({back.x, back.y, 0}, {wantBack.x, wantBack.y, 0}))
                << "case " << i;
        }
        for (Vector3 world : {Vector3{-3.5f, 0.f, 2.f}, Vector3{-0.f, 0.f, -0.f}}) {
            const Transform& parent = middle->transform;
            Vector2 local = ReferenceInverse(parent, world.xy());
            const Vector3 wantLocal{local.x, local.y, world.z - ReferencePosition(parent).z};
            leaf->transform.SetPosition(world);
            ASSERT_TRUE(SameBits(leaf->transform.localPosition, wantLocal)) << "case " << i;
        }
    };

    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> turns{0.f, -0.f, 30.f, -90.f, 360.f, 1e-30f, nan};
    const std::vector<Vector3> places{{0.f, 0.f, 0.f},  {-0.f, -0.f, -0.f},     {1.5f, -2.25f, 3.f},
                                      {-0.f, 4.f, 0.f}, {1e30f, -1e-30f, 0.5f}, {inf, 0.f, -1.f}};
    const std::vector<Vector3> scales{{1, 1, 1}, {-1, 2, 1}, {0, 0.5f, 1}, {0.1f, 0.1f, 0.1f}};
    const size_t mixes = turns.size() * places.size() * scales.size();
    for (size_t i = 0; i < mixes; ++i) {
        auto pick = [&](size_t salt, const auto& from) {
            return from[(i * 7 + salt * 13 + i / from.size()) % from.size()];
        };
        for (size_t level = 0; level < 3; ++level) {
            Transform& t = chain[level]->transform;
            t.localRotation = pick(level, turns);
            t.localPosition = pick(level + 3, places);
            t.localScale = pick(level + 6, scales);
        }
        check(static_cast<int>(i));
    }
    // Three bits a level: the turn's sign and each coordinate's.
    for (int bits = 0; bits < 1 << 9; ++bits) {
        for (int level = 0; level < 3; ++level) {
            Transform& t = chain[level]->transform;
            auto zero = [&](int bit) { return bits >> (level * 3 + bit) & 1 ? -0.f : 0.f; };
            t.localRotation = zero(0);
            t.localPosition = {zero(1), zero(2), zero(1)};
            t.localScale = {1, 1, 1};
        }
        check(static_cast<int>(mixes) + bits);
    }
}
