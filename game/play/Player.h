#pragma once
// The shooter: fires the volley from one point in one direction, tracks the balls in flight,
// moves to where the first ball came home and turns collected pickups into extra balls.
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Ref.h"
#include "core/Template.h"
#include "render/ParticleSystem.h"
#include "render/TextMesh.h"

class Ball;
class BlockBase;
class GuideLine;

class Player : public engine::Component {
public:
    static Player* instance();

    GuideLine* guideLine = nullptr;
    engine::GameObject* center = nullptr;
    engine::Vector3 nextPosition;
    std::vector<Ball*> activeBall;
    std::vector<BlockBase*> addBallBlock;
    bool isFirst = false;
    engine::GameObject* shotRot = nullptr;
    bool isReturnBall = false;
    engine::ParticleSystem* fxGet = nullptr;
    engine::TextMesh* textGetBallCount = nullptr;
    std::vector<const engine::Template*> balls;
    const engine::Template* selectBall = nullptr;
    int ballMaxCount = 1;
    int ballCount = 1;

    void SetData();
    void ShotBall();
    void SetNextPositionX(float posX);
    void ReturnBall();
    void ContinuePlayer();

    void Fields(engine::FieldVisitor& v) override;

private:
    engine::Routine ShotBallCo();
    engine::Routine TurnCheckCo();
    engine::Routine ReadyCo(bool isContinue);
    engine::Routine ReturnBallCo();
    static engine::Ref<Player> _instance;
};
