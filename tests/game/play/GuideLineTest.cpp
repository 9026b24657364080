// The aim guide line against the field's walls: straight and bounce modes, what the second cast
// looks for, and the renderers set up only when the mode changes.
#include "PlayFixture.h"

#include "core/LayerMask.h"
#include "play/PlayField.h"
#include "render/LineRenderer.h"

using namespace engine;

namespace {

// Starts each test at the aiming stage of a new game. The tests set an angle, let the guide
// recast, and compare its renderers and markers with end points worked out from the pivot, the
// walls and a line length of 10 unless a test shortens it.
class GuideLineTest : public PlayFixture {
protected:
    void SetUp() override {
        Load();
        StepToAiming();
        guide = player()->guideLine;
        p = Pivot();
    }
    // Turns the pivot and lets a few physics steps run.
    void Aim(float degrees) {
        guide->transform().SetRotation(degrees);
        Step(0.05);
    }
    // Unit vector for a rotation where 0 points up and positive angles lean left. For -45 it gives
    // about (0.71, 0.71), up and to the right.
    static Vector2 Dir(float degrees) {
        float a = degrees * kDeg2Rad;
        return {-std::sin(a), std::cos(a)};
    }
    static void ExpectNear(Vector2 a, Vector2 b, const char* what) {
        EXPECT_NEAR(a.x, b.x, 2e-3f) << what;
        EXPECT_NEAR(a.y, b.y, 2e-3f) << what;
    }
    bool DotShown(int i) const { return guide->dots[static_cast<size_t>(i)]->activeSelf(); }

    // The sensors stand one ball radius inside the walls once placed.
    static constexpr float kRight = PlayField::kHalfWidth - PlayField::kBallRadius;
    static constexpr float kTopEdge = PlayField::kTop - PlayField::kBallRadius;
    // Belongs to the loaded game, so a test that loads again has to fetch it anew from the player.
    GuideLine* guide = nullptr;
    Vector2 p;
};

// Without a wall in reach, lr0 still has four points, with the last three all on the end. lr1
// fades from full to nothing along the way, and lr2 has no points.
TEST_F(GuideLineTest, ShortLineStraightUpIsStraightWithoutMarker) {
    guide->distance = 5;  // shorter than the way to the top
    Aim(0);
    EXPECT_EQ(guide->modecount, 0);
    EXPECT_EQ(guide->lineType, 0);
    ASSERT_EQ(guide->lr0->positionCount(), 4);
    Vector2 end = p + Vector2{0, 5};
    ExpectNear(guide->lr0->GetPosition(0), p, "lr0 start");
    for (int i = 1; i < 4; ++i) ExpectNear(guide->lr0->GetPosition(i), end, "lr0 end");
    ASSERT_EQ(guide->lr1->positionCount(), 2);
    ExpectNear(guide->lr1->GetPosition(1), end, "lr1 end");
    EXPECT_EQ(guide->lr2->positionCount(), 0);
    EXPECT_FALSE(DotShown(0));
    EXPECT_FALSE(DotShown(1));
    EXPECT_EQ(guide->lr1->colorGradient.alphaKeys[0].value, 1.f);
    EXPECT_EQ(guide->lr1->colorGradient.alphaKeys[1].value, 0.f);
}

TEST_F(GuideLineTest, RightWallBounceMarksTheWallAndSpendsTheRestOfTheLength) {
    Aim(-45);
    EXPECT_EQ(guide->modecount, 1);
    EXPECT_EQ(guide->hit2Mask, guide->mask1) << "after the right side: the top and the left";
    // At 45 degrees the line climbs as far as it moves sideways, so the height gained equals the
    // distance to the right limit.
    Vector2 bounce{kRight, p.y + (kRight - p.x)};
    float rest = 10 - Vector2::Distance(p, bounce);
    // The wall mirrors only x, turning (1, 1) into (-1, 1). What is left of the 10 units after the
    // first leg is spent in that direction.
    Vector2 end = bounce + Vector2{-1, 1}.Normalized() * rest;
    ASSERT_EQ(guide->lr0->positionCount(), 3);
    ExpectNear(guide->lr0->GetPosition(1), bounce, "bounce");
    ExpectNear(guide->lr0->GetPosition(2), end, "end");
    ExpectNear(guide->lr1->GetPosition(1), bounce, "lr1 to the bounce");
    ASSERT_EQ(guide->lr2->positionCount(), 2);
    ExpectNear(guide->lr2->GetPosition(0), bounce, "lr2 from the bounce");
    EXPECT_NEAR(Vector2::Distance(guide->lr2->GetPosition(0), guide->lr2->GetPosition(1)), rest,
                2e-3f);
    EXPECT_TRUE(DotShown(0));
    EXPECT_FALSE(DotShown(1));
    ExpectNear(guide->dots[0]->transform.position().xy(), bounce, "marker");
    // Fade 1: lr1 keeps most of its alpha, lr2 fades out.
    EXPECT_EQ(guide->lr1->colorGradient.alphaKeys[1].value, 0.8f);
    // lr2 starts at the 0.8 where lr1 ends, so the fade runs on across the bounce without a jump.
    EXPECT_EQ(guide->lr2->colorGradient.alphaKeys[0].value, 0.8f);
    EXPECT_EQ(guide->lr2->colorGradient.alphaKeys[1].value, 0.f);
}

// The wall just hit is left out of the second cast: after the right side only the top and the left
// remain.
TEST_F(GuideLineTest, SecondCastLooksOnlyForTheWallsThatCanComeNext) {
    struct Case {
        float degrees;
        const char* first;
        // A pointer to member, because the masks are fields of the guide and are read from it only
        // when the case runs.
        unsigned GuideLine::*mask;
    };
    const Case cases[] = {
        {-45, "right side", &GuideLine::mask1},
        {45, "left side", &GuideLine::mask2},
        {0, "top", &GuideLine::mask3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        Aim(c.degrees);
        EXPECT_EQ(guide->hit2Mask, guide->*c.mask);
    }
    // NameToLayer gives a layer's index, and the shift turns it into the single bit that a mask
    // combines.
    unsigned l = 1u << LayerMask::NameToLayer("RayTriggerL");
    unsigned t = 1u << LayerMask::NameToLayer("RayTriggerT");
    unsigned r = 1u << LayerMask::NameToLayer("RayTriggerR");
    EXPECT_EQ(guide->mask0, l | t | r);
    EXPECT_EQ(guide->mask1, t | l);
    EXPECT_EQ(guide->mask2, t | r);
    EXPECT_EQ(guide->mask3, l | r);
}

TEST_F(GuideLineTest, TopHitTurnsTheLineStraightBackDown) {
    Aim(0);
    Vector2 bounce{p.x, kTopEdge};
    // Straight up, the first leg is just the height difference, and the rest leads back down at
    // the same x.
    float rest = 10 - (kTopEdge - p.y);
    ASSERT_GT(rest, 0.f) << "the field is shorter than the line";
    EXPECT_EQ(guide->modecount, 1);
    ExpectNear(guide->lr0->GetPosition(1), bounce, "bounce on the top");
    ExpectNear(guide->lr0->GetPosition(2), bounce - Vector2{0, rest}, "back down");
}

TEST_F(GuideLineTest, PathStopsAtTheSecondWall) {
    // Steep to the right: the side first, then the top within the line's length.
    Aim(-22);
    Vector2 d = Dir(-22);
    // d has length 1, so dividing the sideways gap by its x part gives the distance along the line
    // to the wall.
    float toSide = (kRight - p.x) / d.x;
    Vector2 bounce = p + d * toSide;
    ASSERT_LT(bounce.y, kTopEdge) << "the side must come first";
    Vector2 after{-d.x, d.y};
    // Stretches the mirrored direction until its y part covers the height still missing to the
    // top.
    Vector2 stop = bounce + after * ((kTopEdge - bounce.y) / after.y);
    // Both legs together must stay under the line's 10 units, or the line would run out before the
    // second wall and the test would prove nothing about stopping there.
    ASSERT_LT(toSide + Vector2::Distance(bounce, stop), 10.f);
    ExpectNear(guide->lr0->GetPosition(1), bounce, "bounce");
    ExpectNear(guide->lr0->GetPosition(2), stop, "stop at the top");
    ExpectNear(guide->lr2->GetPosition(1), stop, "lr2 stops at the top");
}

// Records the end point in the field of a new game and expects the same one with rows of bricks in
// place, since the casts look only for the wall layers.
TEST_F(GuideLineTest, BricksDoNotBendTheLine) {
    Aim(-45);
    Vector2 end = guide->lr0->GetPosition(2);
    ResumeSaved(301);  // a full field of bricks
    Load();
    StepToAiming();
    for (int i = 0; i < 4; ++i) {
        game()->NextTurn();
        StepToNextTurn(2);
    }
    // The second Load made a new player and guide, so the pointer from SetUp must not be used any
    // longer.
    guide = player()->guideLine;
    Aim(-45);
    ExpectNear(guide->lr0->GetPosition(2), end, "same end as in an empty field");
}

TEST_F(GuideLineTest, ModeAndFadeAreSetOnlyWhenTheModeChanges) {
    // Too short for the top but long enough for the side wall at the angles below, so turning the
    // pivot is enough to switch between the two modes.
    guide->distance = 5;
    Aim(0);
    int modes = guide->modeChanges, fades = guide->fadeChanges;
    Step(0.5);
    EXPECT_EQ(guide->modeChanges, modes) << "repeated steps in the same mode";
    EXPECT_EQ(guide->fadeChanges, fades);

    Aim(-45);
    Aim(-60);  // still bouncing: points move, nothing is set up again
    EXPECT_EQ(guide->modecount, 1);
    EXPECT_EQ(guide->modeChanges, modes + 1);
    EXPECT_EQ(guide->fadeChanges, fades + 1);
    EXPECT_EQ(guide->lr2->positionCount(), 2);
    // Going back to straight is the second change of mode and fade, and it empties lr2 again.
    Aim(0);
    EXPECT_EQ(guide->modeChanges, modes + 2);
    EXPECT_EQ(guide->fadeChanges, fades + 2);
    EXPECT_EQ(guide->lr2->positionCount(), 0);

    // A line drawn without fades switches mode but never its alpha.
    guide->isLine = true;
    // A copy of the keys, so the later comparison is with the values from before the switch.
    std::vector<GradientKey> keys = guide->lr1->colorGradient.alphaKeys;
    Aim(-45);
    EXPECT_EQ(guide->modeChanges, modes + 3);
    EXPECT_EQ(guide->fadeChanges, fades + 2);
    // The line bounces now, yet lineType keeps the value of the straight line, because isLine
    // leaves the fade alone.
    EXPECT_EQ(guide->lineType, 0);
    EXPECT_EQ(guide->lr1->colorGradient.alphaKeys[1].value, keys[1].value);
}

// With isOff set the pivot still turns, but the points stay where the last update put them.
TEST_F(GuideLineTest, OffLineIsNotUpdated) {
    Aim(0);
    Vector2 before = guide->lr0->GetPosition(1);
    guide->isOff = true;
    Aim(-45);
    ExpectNear(guide->lr0->GetPosition(1), before, "frozen");
}

// Looks at the guide's first child, which is switched off by the time ShootUp returns and is on
// again once the next turn has come.
TEST_F(GuideLineTest, LineHidesWhenTheVolleyLeavesAndReturnsForTheNextTurn) {
    GameObject* visible = guide->transform().GetChild(0);
    EXPECT_TRUE(visible->activeSelf());
    ShootUp();
    EXPECT_FALSE(visible->activeSelf());
    StepToNextTurn();
    EXPECT_TRUE(visible->activeSelf());
}

}  // namespace
