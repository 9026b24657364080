#pragma once
// The aim guide: a straight line from the launch point, or, when it meets a side or the top
// within its length, the first bounce and the path after it up to the next wall. Bricks are
// ignored; the line shows only the walls, seen through the three guide sensors.
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "render/LineRenderer.h"

class GuideLine : public engine::Component {
public:
    engine::LineRenderer* lr0 = nullptr;
    engine::LineRenderer* lr1 = nullptr;
    engine::LineRenderer* lr2 = nullptr;
    engine::LineRenderer* lr3 = nullptr;
    float distance = 10;
    unsigned mask0 = 0, mask1 = 0, mask2 = 0, mask3 = 0;
    unsigned hit2Mask = 0;
    std::vector<engine::GameObject*> dots;
    bool isLine = false;
    bool isOff = false;
    int modecount = -1;
    int lineType = -1;

    void GuidelineOn();
    void GuidelineOff();

    void Awake() override;
    void FixedUpdate() override;
    void Fields(engine::FieldVisitor& v) override;

    // How many times the renderers were reconfigured for a mode or fade change.
    int modeChanges = 0;
    int fadeChanges = 0;

private:
    void StraightMode(engine::Vector2 p, engine::Vector2 end);
    void BounceMode(engine::Vector2 p, engine::Vector2 bounce, engine::Vector2 end);
    void ApplyFade(int type);
    void ShowDot(int index, bool show);
};
