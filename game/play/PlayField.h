#pragma once
// The play field's measures, in world units: the field is centred on x = 0, rows slide down one
// line per turn from the top line to the game-over line, and balls leave from the shooter's height.
#include "GameData.h"

namespace PlayField {
constexpr float kHalfWidth = 3.6f;
constexpr float kTop = 5.05f;         // the top wall's lower edge
constexpr float kFloor = -4.35f;      // where balls come home
constexpr float kShooterY = -4.213f;  // the launch height
constexpr int kSlots = 6;
constexpr float kSlotWidth = 1.2f;
constexpr int kLines = 11;  // line 0 is the top line, the last is the game-over line
// The top row touches the top wall: a gap narrower than a ball would trap balls in it.
constexpr float kTopLine = kTop - 0.36f;
constexpr float kLineSpacing = 0.82f;
constexpr float kBrickWidth = 1.12f;
constexpr float kBrickHeight = 0.72f;
constexpr float kBallRadius = 0.13f;
constexpr float kBallSpeed = 20.f;  // units per second, kept exactly by the physics
// The flattest a ball may travel after a bounce, in degrees from the horizontal.
constexpr float kMinBounceAngle = 2.5f;
constexpr float kPickupRadius = 0.28f;
constexpr int kBallSkins = GameData::kBallSkinCount;

// Collision layers of the field.
constexpr int kLayerBall = 8;
constexpr int kLayerBlock = 9;
constexpr int kLayerWall = 10;
constexpr int kLayerRayL = 11;
constexpr int kLayerRayT = 12;
constexpr int kLayerRayR = 13;
constexpr int kLayerRocket = 14;

// Names the layers and sets which of them touch (balls never touch balls; the guide sensors are
// only for ray casts).
void DefineLayers();
}  // namespace PlayField
