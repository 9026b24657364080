// The rocket: charging with the turns, the target overlay, cancel, and a launch up one column.
#include "PlayFixture.h"

#include "play/CtrPool.h"
#include "play/Roket.h"
#include "pool/Pool.h"
#include "pool/PoolManager.h"
#include "ui/Image.h"

using namespace engine;

namespace {

class RocketTest : public PlayFixture {
protected:
    // A launch column with a brick in every row, or -1.
    int FullColumn() const {
        // Counts, for each launch anchor, the bricks within 0.1 of its x. A column is full when
        // that count equals the number of rows, which relies on a row having at most one brick per
        // column. Pickups do not count, the first full column wins, and the index returned is what
        // Click_Rocket_Area takes. With no rows at all, 0 equals 0 and the answer is column 0, so
        // callers need a field with rows.
        const std::vector<GameObject*>& anchors = rocket()->rokectShotPos;
        for (size_t i = 0; i < anchors.size(); ++i) {
            float x = anchors[i]->transform.position().x;
            size_t found = 0;
            for (BlockGroup* row : field()->blockGroups)
                for (BlockBase* b : Bricks(row))
                    found += std::fabs(b->transform().position().x - x) < 0.1f;
            if (found == field()->blockGroups.size()) return static_cast<int>(i);
        }
        return -1;
    }
    // The ready mark is the first child of the fill image; reordering the children in the scene
    // would break this lookup.
    bool Indicator() const {
        return rocket()->rocketFiilAmount->transform().GetChild(0)->activeSelf();
    }
    bool Overlay() const { return rocket()->rocketArea->activeSelf(); }
};

TEST_F(RocketTest, TwentyFifthChargeStepReadiesItOnce) {
    Load();
    StepToAiming();
    ButtonRocket* r = rocket();
    size_t mark = Mark();
    // Calls the HUD's turn step directly, so the charge rises without playing turns or adding
    // rows. The values are small whole numbers, exact in float, and can be compared for equality.
    for (int i = 1; i <= 24; ++i) ui()->NextTurnReady();
    EXPECT_EQ(r->reloadCount, 24.f);
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_FALSE(Indicator());
    EXPECT_EQ(CountSounds("sound_rocket_sfx_cool", mark), 0);
    ui()->NextTurnReady();
    EXPECT_TRUE(r->isRocketReady);
    EXPECT_TRUE(Indicator());
    EXPECT_EQ(r->imageRocket->color.a, 1.f);
    EXPECT_EQ(CountSounds("sound_rocket_sfx_cool", mark), 1);
    // Steps 26 to 30 must neither raise the charge above 25 nor repeat the ready sound.
    for (int i = 0; i < 5; ++i) ui()->NextTurnReady();
    EXPECT_EQ(r->reloadCount, 25.f);
    EXPECT_EQ(CountSounds("sound_rocket_sfx_cool", mark), 1) << "further steps do nothing";
    Step(0.2);
    EXPECT_FLOAT_EQ(r->rocketFiilAmount->fillAmount, 1.f);
}

TEST_F(RocketTest, NewGameChargesOneStepPerTurn) {
    Load();
    StepToAiming();
    // The opening itself gives no charge; the first step comes with the first change of turn.
    EXPECT_EQ(rocket()->reloadCount, 0.f);
    for (int i = 0; i < 2; ++i) {
        // Unlike the test above, this goes through the game's own turn change, which shows that it
        // passes the step on to the HUD. Two turns give 2 / 25 = 0.08.
        game()->NextTurn();
        StepToNextTurn(2);
    }
    EXPECT_EQ(rocket()->reloadCount, 2.f);
    Step(0.2);  // the fill animates over 0.15 s
    EXPECT_NEAR(rocket()->rocketFiilAmount->fillAmount, 2.f / 25, 1e-4f);
}

TEST_F(RocketTest, TapIsRefusedWhileUnchargedOrLocked) {
    ResumeSaved(30);  // charged from the start
    Load();
    size_t mark = Mark();
    // Five frames are about 0.083 s, while a game's opening keeps its lock until about 0.53 s. The
    // rocket is already charged, so the lock alone must refuse the tap.
    Frames(5);  // the opening still holds the lock
    ASSERT_TRUE(rocket()->isRocketReady);
    rocket()->Click_Rocket();
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(rocket()->isRocketReady);

    StepToAiming();
    ShootUp();  // balls in flight
    ASSERT_FALSE(player()->activeBall.empty());
    rocket()->Click_Rocket();
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(rocket()->isRocketReady);
    // One mark covers both refusals, during the opening and with balls in flight, so neither may
    // make the ready sound.
    EXPECT_EQ(CountSounds("sound_rocket_sfx_ready", mark), 0);
}

TEST_F(RocketTest, TapBeforeTheChargeDoesNothing) {
    Load();
    StepToAiming();
    // One step short of the 25 needed. The lock is open here, so only the missing charge can
    // refuse the tap.
    for (int i = 0; i < 24; ++i) ui()->NextTurnReady();
    rocket()->Click_Rocket();
    EXPECT_FALSE(Overlay());
    // An accepted tap hides the rocket button, so its staying active shows the refusal.
    EXPECT_TRUE(rocket()->gameObject->activeSelf());
    EXPECT_EQ(CountSounds("sound_rocket_sfx_ready"), 0);
}

TEST_F(RocketTest, CancelKeepsTheChargeAndLaunchEmptiesIt) {
    ResumeSaved(30);
    Load();
    StepToAiming();
    ButtonRocket* r = rocket();
    size_t mark = Mark();
    r->Click_Rocket();
    EXPECT_EQ(CountSounds("sound_rocket_sfx_ready", mark), 1);
    EXPECT_TRUE(Overlay());
    // The ready flag drops as soon as the overlay opens, though the charge is not spent yet.
    // Cancel sets it again and the charge is still 25; a launch leaves it off.
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_FALSE(r->gameObject->activeSelf());
    EXPECT_TRUE(r->buttonClose->activeSelf());
    // While a column is being chosen, the shooter and its ball count are hidden. Both ways out,
    // cancel and launch, have to bring them back.
    EXPECT_FALSE(player()->gameObject->activeSelf());
    EXPECT_FALSE(ui()->textBallCount->gameObject->activeSelf());

    r->Cancel();
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(r->isRocketReady);
    EXPECT_EQ(r->reloadCount, 25.f);
    EXPECT_TRUE(Indicator());
    EXPECT_TRUE(r->gameObject->activeSelf());
    EXPECT_FALSE(r->buttonClose->activeSelf());
    EXPECT_TRUE(player()->gameObject->activeSelf()) << "closing brings the shooter back";
    EXPECT_TRUE(ui()->textBallCount->gameObject->activeSelf());

    // Works without any new turn step, which proves that the cancelled tap cost nothing.
    r->Click_Rocket();
    mark = Mark();
    r->Click_Rocket_Area(0);
    EXPECT_EQ(CountSounds("sound_rocket_sfx_launch", mark), 1);
    EXPECT_FALSE(Overlay());
    EXPECT_FALSE(r->isRocketReady);
    EXPECT_EQ(r->reloadCount, 0.f);
    EXPECT_FALSE(Indicator());
    EXPECT_EQ(r->imageRocket->color.a, 0.5f);
    // Checked without stepping a frame: a launch empties the fill at once, whereas a turn step
    // animates it.
    EXPECT_EQ(r->rocketFiilAmount->fillAmount, 0.f);
    EXPECT_TRUE(player()->gameObject->activeSelf());
    EXPECT_TRUE(ui()->textBallCount->gameObject->activeSelf());
    ui()->NextTurnReady();
    // Charging starts over from 0, so one step shows 1 / 25 = 0.04 once the 0.15 s animation is
    // done.
    Step(0.2);
    EXPECT_EQ(r->reloadCount, 1.f);
    EXPECT_NEAR(r->rocketFiilAmount->fillAmount, 1.f / 25, 1e-4f);
}

TEST_F(RocketTest, RocketUpAColumnOfThreeBricksBreaksThemWithoutComboOrScore) {
    ResumeSaved(301);  // full rows, and the rocket charged
    Load();
    StepToAiming();
    for (int i = 0; i < 2; ++i) {
        game()->NextTurn();
        StepToNextTurn(2);
    }
    // One row from the opening and one for each of the two turn changes.
    ASSERT_EQ(field()->blockGroups.size(), 3u);
    int column = FullColumn();
    ASSERT_GE(column, 0);
    // Bricks a single hit would break: the rocket must still give no combo for them.
    for (BlockBase* b : AllBricks()) b->SetData(1);
    // The totals are taken before the launch, so the checks compare differences: three bricks
    // fewer on the field and three more in the broken count, one per row of the column.
    int bricksBefore = static_cast<int>(AllBricks().size());
    int broken = manager->countBreakeBrick;
    // Cleared so that any points from the rocket's bricks would show up as a value other than 0.
    game()->turnScore = 0;

    rocket()->Click_Rocket();
    rocket()->Click_Rocket_Area(column);
    Step(1.5);
    EXPECT_EQ(manager->countBreakeBrick, broken + 3);
    EXPECT_EQ(static_cast<int>(AllBricks().size()), bricksBefore - 3);
    EXPECT_EQ(game()->comboCount, 0);
    EXPECT_EQ(game()->turnScore, 0);
    EXPECT_FALSE(game()->IsLock()) << "a launch takes no turn";

    // The rocket goes back to its pool after 3 s; only one can be out at a time.
    Pool* rockets = PoolManager::FindPool(CtrPool::instance()->pRoket);
    ASSERT_NE(rockets, nullptr);
    EXPECT_EQ(rockets->active.size(), 1u);
    // The pool's limit of one is reached while the first rocket is still out, so a further spawn
    // gives null instead of a second rocket.
    EXPECT_EQ(PoolManager::Spawn(CtrPool::instance()->pRoket, {}), nullptr);
    // 1.5 + 1.6 = 3.1 s since the launch, just past the 3 s after which the rocket returns.
    Step(1.6);
    EXPECT_TRUE(rockets->active.empty());
}

// A pooled rocket comes back with whatever its first flight left in it. This makes sure that
// nothing carried over stops the second one from breaking its column.
TEST_F(RocketTest, SecondRocketFromThePoolFliesAsTheFirstDid) {
    ResumeSaved(301);
    Load();
    StepToAiming();
    game()->NextTurn();
    StepToNextTurn(2);
    int column = FullColumn();
    ASSERT_GE(column, 0);
    rocket()->Click_Rocket();
    rocket()->Click_Rocket_Area(column);
    Step(3.2);  // flown out and back in its pool
    Pool* rockets = PoolManager::FindPool(CtrPool::instance()->pRoket);
    ASSERT_TRUE(rockets->active.empty());

    game()->NextTurn();
    StepToNextTurn(2);
    // The launch emptied the charge and the turn change gave one step back, so 25 more are enough
    // whatever was left; the charge stops at 25.
    for (int i = 0; i < 25; ++i) ui()->NextTurnReady();
    ASSERT_TRUE(rocket()->isRocketReady);
    // The search runs again because the first flight took the old column's bricks and a new row
    // has come in since.
    column = FullColumn();
    ASSERT_GE(column, 0);
    int broken = manager->countBreakeBrick;
    rocket()->Click_Rocket();
    rocket()->Click_Rocket_Area(column);
    EXPECT_EQ(rockets->totalCount(), 1) << "the same rocket again";
    Step(1.5);
    // The row count is read after the flight, so this relies on no row leaving the field when it
    // loses one brick. The bricks keep their health from turns above 300 here, and one pass still
    // breaks each in the column.
    EXPECT_EQ(manager->countBreakeBrick, broken + static_cast<int>(field()->blockGroups.size()));
}

}  // namespace
