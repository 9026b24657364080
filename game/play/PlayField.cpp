/*
 * Names the field's layers and rebuilds the collision matrix from its reset state, so the pairs
 * ignored below do not depend on earlier settings.
 */
#include "play/PlayField.h"

#include "core/LayerMask.h"
#include "physics/Physics2D.h"

using engine::LayerMask;
using engine::Physics2D;

void PlayField::DefineLayers() {
    LayerMask::Define(kLayerBall, "Ball");
    LayerMask::Define(kLayerBlock, "Block");
    LayerMask::Define(kLayerWall, "Wall");
    LayerMask::Define(kLayerRayL, "RayTriggerL");
    LayerMask::Define(kLayerRayT, "RayTriggerT");
    LayerMask::Define(kLayerRayR, "RayTriggerR");
    LayerMask::Define(kLayerRocket, "Rocket");
    Physics2D::ResetCollisionMatrix();
    Physics2D::IgnoreLayerCollision(kLayerBall, kLayerBall);
    // Covers all 32 layers, so the guide sensors ignore everything, each other included, and the
    // rocket is left with blocks alone.
    for (int layer = 0; layer < 32; ++layer) {
        for (int ray : {kLayerRayL, kLayerRayT, kLayerRayR})
            Physics2D::IgnoreLayerCollision(ray, layer);
        if (layer != kLayerBlock) Physics2D::IgnoreLayerCollision(kLayerRocket, layer);
    }
}
