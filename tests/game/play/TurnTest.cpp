// The turn: a volley fired by the player's release, the balls coming home, the rows moving down,
// and the game ending when a row reaches the last line with something left in it.
#include "PlayFixture.h"

#include "Collider2D.h"
#include "PoolManager.h"
#include "Text.h"
#include "TextMesh.h"

using namespace engine;

namespace {

// Adds the means to bring a row to the end of the field without playing through the turns it would
// take to get there.
class TurnTest : public PlayFixture {
protected:
    // Sends row `row` to the line above the last, so the next advance takes it to the end.
    void ToLineAboveTheLast(BlockGroup* row) {
        // Lines are numbered from 0 at the top, so with ten lines the last is 9 and this gives 8.
        int line = static_cast<int>(field()->transfomY.size()) - 2;
        // The line number and the position are set together; changing one alone would leave the
        // row drawn on a different line from the one it counts as being on.
        row->id = line;
        row->transform().SetPosition(
            field()->transfomY[static_cast<size_t>(line)]->transform.position());
    }
    bool SeenGameOver() const { return CtrGame::GameOverCount() > 0; }
};

TEST_F(TurnTest, ReleaseStraightUpFiresOneBallAndTheNextTurnComesAboutHalfASecondAfterItIsHome) {
    Load();
    StepToAiming();
    EXPECT_EQ(ui()->btnReturnBall->transform.localScale.x, 0.f) << "hidden between volleys";
    ShootUp();
    ASSERT_EQ(player()->activeBall.size(), 1u);
    EXPECT_EQ(player()->ballCount, 0);
    EXPECT_EQ(ui()->textBallCount->text, "x0");
    EXPECT_TRUE(game()->IsLock());
    EXPECT_FALSE(player()->center->activeSelf()) << "the resting ball leaves with the volley";
    EXPECT_FALSE(player()->guideLine->transform().GetChild(0)->activeSelf());
    Step(0.2);
    EXPECT_EQ(ui()->btnReturnBall->transform.localScale.x, 1.f);
    // 0.2 s is several firing gaps, so a second ball would have shown up by now.
    EXPECT_EQ(player()->activeBall.size(), 1u) << "one ball in the volley";

    ASSERT_TRUE(StepUntil([this] { return player()->activeBall.empty(); }, 20))
        << "the ball never came home";
    double home = Time::timeAsDouble();
    // The turn's score is read before the advance banks it and sets it back to zero; it is
    // compared with the manager's total further down.
    int bankedScore = game()->turnScore;
    // The first ball home sets where the next volley leaves from.
    EXPECT_FLOAT_EQ(Pivot().x, player()->nextPosition.x);
    EXPECT_TRUE(player()->center->activeSelf());

    // A second row on the field is taken as the moment the new turn begins.
    ASSERT_TRUE(StepUntil([this] { return field()->blockGroups.size() == 2; }, 2));
    double second = Time::timeAsDouble();
    // The three waits add up to 0.55 s, with two and a half frames of tolerance for steps that
    // start on a frame boundary.
    EXPECT_NEAR(second - home, 0.55, 2.5 / 60) << "0.15 s of pickups, 0.2 s score, 0.2 s row move";
    EXPECT_EQ(game()->turnCount, 2);
    EXPECT_EQ(ui()->textTurn->text, "2");
    EXPECT_EQ(manager->score, bankedScore);
    EXPECT_FALSE(game()->IsLock());
    EXPECT_EQ(game()->turnScore, 0);
    EXPECT_EQ(game()->comboCount, 0);
    EXPECT_EQ(player()->ballCount, player()->ballMaxCount);
    EXPECT_TRUE(player()->guideLine->transform().GetChild(0)->activeSelf());
    EXPECT_EQ(ui()->btnReturnBall->transform.localScale.x, 0.f);
    // The old row moved one line down, the new one is on the top line.
    EXPECT_EQ(field()->blockGroups[0]->id, 1);
    EXPECT_EQ(field()->blockGroups[1]->id, 0);
    EXPECT_NEAR(field()->blockGroups[0]->transform().position().y,
                field()->transfomY[1]->transform.position().y, 1e-4f);
    // Bricks of the row spawned for turn 2 carry the turn's number as their health.
    for (BlockBase* b : Bricks(field()->blockGroups[1])) EXPECT_EQ(b->blockHealth, 2);
    EXPECT_EQ(CountSounds("sound_play_sfx_block_down"), 1);
}

TEST_F(TurnTest, PickupsCollectedInAVolleyAddOneBallEachFromTheNextVolley) {
    Load();
    StepToAiming();
    // Two more rows join the opening one, giving three pickups, one in each row.
    for (int i = 0; i < 2; ++i) field()->SpwanBlock(0, 1);
    ShootUp();
    ASSERT_FALSE(player()->activeBall.empty());
    for (BlockGroup* row : field()->blockGroups) Collect(PickupOf(row));
    ASSERT_EQ(player()->addBallBlock.size(), 3u);
    EXPECT_EQ(player()->ballMaxCount, 1) << "not in this volley";
    ASSERT_TRUE(StepUntil([this] { return player()->activeBall.empty(); }, 20));
    // Copied while the list is still full, because the player clears it when the balls are added.
    std::vector<BlockBase*> collected = player()->addBallBlock;
    Step(0.2);
    EXPECT_EQ(player()->textGetBallCount->text, "+3");
    // One ball plus three pickups makes four, and the count for the next volley is refilled to the
    // same number.
    EXPECT_EQ(player()->ballMaxCount, 4);
    EXPECT_EQ(player()->ballCount, 4);
    EXPECT_EQ(ui()->textBallCount->text, "x4");
    EXPECT_TRUE(player()->addBallBlock.empty());
    for (BlockBase* p : collected)
        EXPECT_FALSE(p->gameObject->activeSelf()) << "taken off the field";
    StepToNextTurn(2);
    EXPECT_EQ(game()->turnCount, 2);
}

TEST_F(TurnTest, RowWithOnlyAnUncollectedPickupEndsTheGameAtTheLastLine) {
    Load();
    StepToAiming();
    BlockGroup* row = field()->blockGroups[0];
    // With the bricks gone the pickup is all that is left in the row, so it alone must be enough
    // to end the game.
    for (BlockBase* b : Bricks(row)) b->Destory();
    ASSERT_EQ(row->blockBases.size(), 1u);
    ASSERT_TRUE(row->blockBases[0]->isBall);
    ToLineAboveTheLast(row);
    game()->turnScore = 70;  // the turn's score, banked before the rows move

    // The advance is called directly, with no volley, so nothing can collect the pickup first.
    game()->NextTurn();
    ASSERT_TRUE(StepUntil([this] { return SeenGameOver(); }, 2));
    EXPECT_EQ(CtrGame::GameOverCount(), 1);
    EXPECT_TRUE(game()->isGameOver);
    EXPECT_TRUE(game()->IsLock());
    EXPECT_EQ(manager->turn, 2);
    // The 70 points reach the total even though the game ends in this very advance.
    EXPECT_EQ(manager->score, 70);
    Frames(1);
    ASSERT_NE(game(), nullptr) << "the result screen loads a few frames later";
    EXPECT_TRUE(game()->IsLock()) << "the row spawned in the same advance must not unlock";
    // From there the continue popup offers the way on.
    Step(3);
    EXPECT_TRUE(ui()->_PopupContinue->gameObject->activeInHierarchy());
    // Checked again after the wait, so a game over reported a second time would be caught.
    EXPECT_EQ(CtrGame::GameOverCount(), 1);
}

TEST_F(TurnTest, EmptyRowLeavesSilentlyAtTheLastLine) {
    Load();
    StepToAiming();
    BlockGroup* row = field()->blockGroups[0];
    // The cells are gathered into a separate list because Destory takes each one out of the row's
    // own list.
    std::vector<BlockBase*> cells = Cells(row);
    for (BlockBase* c : cells) c->Destory();
    ASSERT_TRUE(row->blockBases.empty());
    ToLineAboveTheLast(row);

    game()->NextTurn();
    StepToNextTurn(2);
    EXPECT_FALSE(SeenGameOver());
    EXPECT_FALSE(game()->isGameOver);
    EXPECT_EQ(game()->turnCount, 2);
    // The advance spawns one row as usual; the emptied one has left the list, so the count is one
    // and not two.
    ASSERT_EQ(field()->blockGroups.size(), 1u);
    EXPECT_NE(field()->blockGroups[0], row);
    EXPECT_FALSE(row->gameObject->activeSelf()) << "back in the pool";
}

TEST_F(TurnTest, ReleaseWhileLockedFiresNothingAndLeavesThePressStanding) {
    Load();
    // A press during the opening is not taken at all.
    Frames(3);
    // The opening still holds the lock three frames in, so this press neither starts a drag nor
    // turns the guide line.
    Press(Pivot() + Vector2{-3, 3});
    EXPECT_FALSE(Find("InputSurface")->GetComponent<DragRotation>()->isInteractable);
    EXPECT_EQ(player()->guideLine->transform().rotation(), 0.f);
    Release(Pivot() + Vector2{-3, 3});
    EXPECT_TRUE(player()->activeBall.empty());

    StepToAiming();
    auto* drag = Find("InputSurface")->GetComponent<DragRotation>();
    Press(Pivot() + Vector2{-3, 3});
    EXPECT_TRUE(drag->isInteractable);
    EXPECT_NEAR(player()->guideLine->transform().rotation(), 45.f, 0.01f);
    // The lock is set by hand between press and release, to reach the case where a turn change
    // begins under the player's finger.
    game()->IsLock(true);  // an advance between turns
    Drag(Pivot() + Vector2{0, 3});
    EXPECT_NEAR(player()->guideLine->transform().rotation(), 45.f, 0.01f)
        << "no aiming while locked";
    Release(Pivot() + Vector2{0, 3});
    EXPECT_TRUE(player()->activeBall.empty());
    EXPECT_EQ(player()->ballCount, 1);
    // The refused release does not end the press: the flag stays set, whereas the press refused
    // during the opening never set it.
    EXPECT_TRUE(drag->isInteractable);
    EXPECT_EQ(CountSounds("ball_bounce"), 0);
}

TEST_F(TurnTest, BallInTheFloorSensorBeforeAnyContactIsNotTakenHome) {
    Load();
    StepToAiming();
    float startX = player()->nextPosition.x;
    Shoot(Pivot() + Vector2{-2, 3});
    ASSERT_EQ(player()->activeBall.size(), 1u);
    Ball* ball = player()->activeBall[0];
    // isDestoryOn turns true with the ball's first contact. Until then the floor sensor has to
    // ignore the ball, or one fired from beside the floor would be taken home at once.
    ASSERT_FALSE(ball->isDestoryOn);
    Collider2D* floor = Find("InTrigger")->GetComponent<Collider2D>();
    // The sensor's callbacks are called directly, so the test does not depend on the ball really
    // overlapping the floor at this moment.
    ball->OnTriggerEnter2D(floor);
    ball->OnTriggerStay2D(floor);
    EXPECT_FALSE(ball->isReset);
    EXPECT_EQ(player()->activeBall.size(), 1u);
    EXPECT_FALSE(player()->isFirst);
    EXPECT_EQ(player()->nextPosition.x, startX);
    // After its first bounce it comes home as usual.
    ASSERT_TRUE(StepUntil([&] { return ball->isDestoryOn; }, 5));
    ASSERT_TRUE(StepUntil([this] { return player()->activeBall.empty(); }, 20));
    EXPECT_TRUE(ball->isReset);
}

TEST_F(TurnTest, ContinueClearsTheFourOldestRowsAndResumesTheSameTurn) {
    Load();
    StepToAiming();
    // Five advances on top of the opening row make six rows, two more than a continue clears.
    for (int i = 0; i < 5; ++i) {
        game()->NextTurn();
        StepToNextTurn(2);
    }
    ASSERT_EQ(field()->blockGroups.size(), 6u);
    // The first four entries are the oldest rows. They are copied, and their bricks counted,
    // before Continue takes them off the list.
    std::vector<BlockGroup*> oldest(field()->blockGroups.begin(), field()->blockGroups.begin() + 4);
    int bricksInThem = 0;
    for (BlockGroup* g : oldest) bricksInThem += static_cast<int>(Bricks(g).size());
    int brokenBefore = manager->countBreakeBrick;
    int turn = game()->turnCount;
    float charge = rocket()->reloadCount;
    // Seven differs from the single ball loaded at the start, so the later check shows that the
    // volley is refilled from this maximum.
    player()->ballMaxCount = 7;  // the count the shooter had at game over
    game()->isGameOver = true;   // as the continue offer sets it when it opens
    size_t mark = Mark();

    game()->Continue();
    EXPECT_EQ(CountSounds("sound_play_sfx_revival", mark), 1);
    ASSERT_EQ(field()->blockGroups.size(), 2u);
    for (BlockGroup* g : oldest) EXPECT_FALSE(g->gameObject->activeSelf());
    // Bricks cleared by a continue count as broken, just as many as stood in the four rows;
    // pickups are not included.
    EXPECT_EQ(manager->countBreakeBrick, brokenBefore + bricksInThem);
    EXPECT_FALSE(SeenGameOver()) << "rows cleared for a continue end nothing";

    StepToNextTurn(1);
    EXPECT_FALSE(game()->isGameOver);
    // The turn number must not move, since a continue replays the same turn with the two rows that
    // are left.
    EXPECT_EQ(game()->turnCount, turn);
    EXPECT_EQ(player()->ballCount, 7);
    EXPECT_EQ(rocket()->reloadCount, charge + 1) << "the continue's turn-ready is a charge step";
    EXPECT_EQ(field()->blockGroups.size(), 2u) << "no new row for a continue";
}

}  // namespace
