// Rows and bricks: how many cells a row gets, hits and breaks, the combo and its score and
// sounds, and the all-clear bonus with its streak.
#include "PlayFixture.h"

#include "CtrPool.h"
#include "ParticleSystem.h"
#include "Pool.h"
#include "PoolManager.h"
#include "Text.h"
#include "TextMesh.h"

using namespace engine;

namespace {

using BrickTest = PlayFixture;

// Runs without a loaded game, since BlockCountFor needs just a turn and a roll r. The cases sit on
// both sides of the limits, so moving one limit by a single step fails here: at turn 1, r 20 still
// gives 2 cells and r 21 gives 3.
TEST(BlockCountTest, CellsPerRowFollowTheTurnBands) {
    struct Case {
        int turn, r, cells;
    };
    // Neighbouring turns check the edges of the bands as well. With r 99, turn 10 gives 4 cells
    // and turn 20 gives 5; with r 0, turn 300 gives 5 cells and turn 301 gives 6, which is then
    // the answer for the whole roll range.
    const Case cases[] = {
        {1, 0, 2},    {1, 20, 2},   {1, 21, 3},   {1, 50, 3},  {1, 51, 4},   {10, 20, 2},
        {10, 99, 4},  {11, 5, 2},   {11, 6, 3},   {11, 35, 3}, {11, 36, 4},  {11, 75, 4},
        {11, 76, 5},  {20, 99, 5},  {21, 0, 3},   {21, 25, 3}, {21, 26, 4},  {21, 60, 4},
        {21, 61, 5},  {21, 85, 5},  {21, 86, 6},  {30, 99, 6}, {31, 10, 3},  {31, 11, 4},
        {31, 40, 4},  {31, 41, 5},  {31, 75, 5},  {31, 76, 6}, {41, 5, 3},   {41, 6, 4},
        {41, 35, 4},  {41, 36, 5},  {50, 75, 5},  {50, 76, 6}, {51, 0, 4},   {51, 30, 4},
        {51, 31, 5},  {51, 70, 5},  {60, 71, 6},  {61, 25, 4}, {61, 26, 5},  {61, 65, 5},
        {70, 66, 6},  {71, 20, 4},  {71, 21, 5},  {71, 60, 5}, {90, 61, 6},  {91, 15, 4},
        {91, 16, 5},  {91, 55, 5},  {100, 56, 6}, {101, 0, 5}, {101, 40, 5}, {101, 41, 6},
        {200, 99, 6}, {201, 30, 5}, {201, 31, 6}, {300, 0, 5}, {301, 0, 6},  {301, 99, 6},
        {5000, 0, 6},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists each wrong pair by its turn
    // and r.
    for (const Case& c : cases)
        EXPECT_EQ(BlockGroup::BlockCountFor(c.turn, c.r), c.cells)
            << "turn " << c.turn << ", r " << c.r;
}

// Checks the row that came with the saved game together with five spawned ones. Six cells with
// exactly one pickup leave five bricks a row, a number other tests here rely on when they count
// bricks.
TEST_F(BrickTest, FromTurn301EveryRowHasSixCellsOneOfThemThePickup) {
    ResumeSaved(301);
    Load();
    StepToAiming();
    for (int i = 0; i < 5; ++i) field()->SpwanBlock(0, 301);
    for (BlockGroup* row : field()->blockGroups) {
        EXPECT_EQ(row->blockBases.size(), 6u);
        int pickups = 0;
        for (BlockBase* c : row->blockBases) pickups += c->isBall ? 1 : 0;
        EXPECT_EQ(pickups, 1);
    }
}

// The first breaks and pickups of a game use the effect copies the pool made at the field's
// centre: each burst still starts at its own cell, with nothing left over from the making.
TEST_F(BrickTest, EveryBurstStartsAtItsCell) {
    // Turn 301 gives full rows of six, so both kinds of effect are used several times.
    ResumeSaved(301);
    Load();
    StepToAiming();
    for (int i = 0; i < 2; ++i) field()->SpwanBlock(0, 301);
    CtrPool* pools = CtrPool::instance();
    int bursts = 0;
    // Walks a copy of the row list, because collecting and destroying cells may change the field's
    // own list during the loop.
    for (BlockGroup* row : std::vector<BlockGroup*>(field()->blockGroups))
        for (BlockBase* cell : Cells(row)) {
            // Taken before the cell goes, so the expected centre does not depend on what removal
            // does to its transform.
            Vector2 at = cell->transform().position().xy();
            // The template has to match the branch below: collecting a pickup and destroying a
            // brick draw their effects from different pools.
            const Template* fx = cell->isBall ? pools->pFxBallGet : pools->pFxBlockBoom;
            if (cell->isBall)
                Collect(dynamic_cast<BlockBall*>(cell));
            else
                cell->Destory();
            Pool* pool = PoolManager::FindPool(fx);
            ASSERT_NE(pool, nullptr);
            // Guards the back() call below, which takes the last active entry as the burst this
            // cell has just started.
            ASSERT_FALSE(pool->active.empty());
            ParticleSystem* burst = pool->active.back()->GetComponent<ParticleSystem>();
            std::vector<Vector2> dots = burst->AlivePositions();
            // An exact count catches both a burst that did not start and dots left over from an
            // earlier use of the same copy.
            EXPECT_EQ(static_cast<int>(dots.size()), burst->burstCount);
            // A dot still at the field's centre would lie outside the spread radius of a cell
            // further away; the 1e-3 only absorbs float rounding.
            for (Vector2 d : dots)
                EXPECT_LE(Vector2::Distance(d, at), burst->spreadRadius + 1e-3f)
                    << (cell->isBall ? "pickup" : "brick") << " at " << at.x << ", " << at.y;
            ++bursts;
        }
    // Guards against a loop that checks next to nothing. The saved row and two spawned ones hold
    // 18 cells, and the two spawned rows alone already make 12.
    EXPECT_GE(bursts, 12);
}

// Sorts the x positions of each row, so the order of the cells in blockBases does not matter, and
// then needs each neighbour to be more than one unit away. Two cells sharing a slot would give a
// gap of 0.
TEST_F(BrickTest, RowCellsSitInDistinctSlots) {
    ResumeSaved(301);
    Load();
    StepToAiming();
    for (int n = 0; n < 10; ++n) field()->SpwanBlock(0, 1);
    for (BlockGroup* row : field()->blockGroups) {
        std::vector<float> xs;
        for (BlockBase* c : row->blockBases) xs.push_back(c->transform().position().x);
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_GT(xs[i] - xs[i - 1], 1.0f);
    }
}

// Resuming at turn 3 gives bricks of health 3, so the label goes from 2 to 1 and the third hit
// breaks the brick. The combo, the break count and the all-clear check must move on that hit
// alone.
TEST_F(BrickTest, HealthThreeBreaksOnTheThirdHitAndCountsOnce) {
    ResumeSaved(3);
    Load();
    StepToAiming();
    BlockGroup* row = field()->blockGroups[0];
    // Leave one brick on the field so that its break is the all-clear.
    Collect(PickupOf(row));
    std::vector<BlockBase*> bricks = Bricks(row);
    for (size_t i = 1; i < bricks.size(); ++i) bricks[i]->Destory();
    BlockBase* brick = bricks[0];
    // Read after the clean-up above and compared as a difference, so breaks counted before this
    // point do not matter.
    int broken = manager->countBreakeBrick;
    ASSERT_EQ(manager->countAllClear, 0);

    Hit(brick);
    EXPECT_EQ(brick->textHealht->text, "2");
    Hit(brick);
    EXPECT_EQ(brick->textHealht->text, "1");
    // Neither the two hits that left the brick standing nor the Destory calls during the set-up
    // raise the combo.
    EXPECT_EQ(game()->comboCount, 0);
    EXPECT_FALSE(brick->isDestory);
    Hit(brick);
    EXPECT_TRUE(brick->isDestory);
    EXPECT_EQ(brick->blockHealth, 0);
    EXPECT_EQ(game()->comboCount, 1);
    EXPECT_EQ(manager->countBreakeBrick, broken + 1);
    EXPECT_EQ(manager->countAllClear, 1) << "one check of the field, which is now empty";
    EXPECT_TRUE(row->blockBases.empty());

    // A hit on a removed brick is ignored.
    Hit(brick);
    EXPECT_EQ(game()->comboCount, 1);
    EXPECT_EQ(manager->countBreakeBrick, broken + 1);
    EXPECT_EQ(manager->countAllClear, 1);
}

// Each break pays 10 times the combo. The first ten give 10 + 20 + ... + 100 = 550, the eleventh
// stays at combo 10 and adds 100, which makes 650, and the lucky bonus of 200 brings the turn to
// 850.
TEST_F(BrickTest, ComboStopsAtTenWhileElevenBricksScore650AndOneLuckyBonus) {
    ResumeSaved(301);
    Load();
    StepToAiming();
    // The second argument sets the health, so each of these bricks breaks on one hit. Three rows
    // of five give 15, enough for eleven, and the strong row from the save stays standing, so no
    // all-clear bonus mixes into the score.
    for (int i = 0; i < 3; ++i) field()->SpwanBlock(0, 1);
    std::vector<BlockBase*> bricks;
    for (BlockBase* b : AllBricks())
        if (b->blockHealth == 1) bricks.push_back(b);
    ASSERT_GE(bricks.size(), 11u);

    // The destroy sound by combo count; the sixth level uses the fifth level's clips.
    const std::vector<std::vector<std::string>> sounds = {
        {"sound_play_sfx_block1_destory", "sound_play_sfx_block5_destory"},
        {"sound_play_sfx_block2_destory"},
        {"sound_play_sfx_block2_destory"},
        {"sound_play_sfx_block3_destory"},
        {"sound_play_sfx_block3_destory"},
        {"sound_play_sfx_block4_destory"},
        {"sound_play_sfx_block4_destory"},
        {"sound_play_sfx_block5_destory"},
        {"sound_play_sfx_block5_destory"},
        {"sound_play_sfx_block5_destory"},
        {"sound_play_sfx_block5_destory"},
    };
    int expectedScore = 0;
    for (int i = 0; i < 11; ++i) {
        SCOPED_TRACE("brick " + std::to_string(i + 1));
        // Limits the sound check below to what this one hit plays.
        size_t mark = Mark();
        Hit(bricks[static_cast<size_t>(i)]);
        int combo = std::min(i + 1, 10);
        EXPECT_EQ(manager->countHighestCombo, combo) << "the game's best combo so far";
        EXPECT_EQ(game()->comboCount, combo);
        expectedScore += 10 * combo;
        EXPECT_EQ(game()->turnScore, expectedScore);
        std::vector<std::string> played;
        for (const std::string& s : Sounds(mark))
            if (s.find("_destory") != std::string::npos ||
                s.find("_dsstory") != std::string::npos) {
                // The clip name ends in a variant digit from 0 to 2. It is cut off before the
                // comparison with the table, so whichever variant plays is accepted.
                played.push_back(s.substr(0, s.size() - 1));
                char variant = s.back();
                EXPECT_TRUE(variant >= '0' && variant <= '2') << s;
            }
        EXPECT_EQ(played, sounds[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(expectedScore, 650);
    Frames(1);  // the lucky bonus lands a frame after the tenth brick
    EXPECT_EQ(game()->turnScore, 850);
    EXPECT_EQ(manager->countLuckyBonus, 1);
    EXPECT_EQ(CountSounds("sound_play_sfx_allclearbonus0"), 1);
    EXPECT_TRUE(ui()->isLucky);
    // The eleventh brick also broke at combo 10; waiting shows that it does not earn a second
    // bonus.
    Step(2);
    EXPECT_EQ(game()->turnScore, 850);
    EXPECT_EQ(manager->countLuckyBonus, 1);
    EXPECT_EQ(CountSounds("sound_play_sfx_block6"), 0) << "no clip of a sixth level exists";

    // The turn's score is banked once, and the next turn may be lucky again.
    game()->NextTurn();
    EXPECT_EQ(manager->score, 850) << "banked as the advance starts, before the rows move";
    StepToNextTurn(2);
    EXPECT_EQ(manager->score, 850);
    Step(0.2);  // the count-up takes 0.5 s
    EXPECT_EQ(ui()->textScore->text, "850");
    EXPECT_FALSE(ui()->isLucky);
    EXPECT_EQ(game()->comboCount, 0);
    EXPECT_EQ(manager->countHighestCombo, 10) << "the game keeps its best combo across turns";
}

// A new game starts at turn 1, where one hit breaks a brick. The pickup counts as a cell of the
// field, so the all-clear comes from collecting it and not from the last break.
TEST_F(BrickTest, BreakingTheLastBrickIsNoAllClearWhileAPickupWaits) {
    Load();
    StepToAiming();
    BlockGroup* row = field()->blockGroups[0];
    for (BlockBase* b : Bricks(row)) Hit(b);
    EXPECT_EQ(manager->countAllClear, 0);
    EXPECT_FALSE(banner()->isAllClear);
    ASSERT_EQ(row->blockBases.size(), 1u);

    size_t mark = Mark();
    BlockBall* pickup = PickupOf(row);
    Collect(pickup);
    EXPECT_EQ(manager->countAllClear, 1);
    EXPECT_TRUE(banner()->isAllClear);
    EXPECT_EQ(CountSounds("sound_play_sfx_addball", mark), 1);
    EXPECT_EQ(player()->addBallBlock.size(), 1u);
    // Collected once only: its trigger is off now.
    Collect(pickup);
    EXPECT_EQ(player()->addBallBlock.size(), 1u);
    EXPECT_EQ(manager->countAllClear, 1);
    EXPECT_EQ(CountSounds("sound_play_sfx_addball", mark), 1);
}

// The first clear pays 100 and each further one in a row pays 200. The second clear has its own
// sound, later ones share another, and a turn without a clear sets the streak back to 0, so the
// next clear pays 100 again.
TEST_F(BrickTest, AllClearStreakPaysOneHundredThenTwoHundredWithItsSounds) {
    Load();
    StepToAiming();
    struct Turn {
        bool clear;
        int bonus;
        const char* streakSound;  // played before the bonus; null for none
        int count;
    };
    // Four clears in a row, a turn without one, and a fresh start.
    const Turn turns[] = {
        {true, 100, nullptr, 1},
        {true, 200, "sound_play_sfx_allclearbonus2", 2},
        {true, 200, "sound_play_sfx_allclearbonus1", 3},
        {true, 200, "sound_play_sfx_allclearbonus1", 4},
        {false, 0, nullptr, 0},
        {true, 100, nullptr, 1},
    };
    int n = 0;
    for (const Turn& t : turns) {
        SCOPED_TRACE("turn " + std::to_string(game()->turnCount));
        size_t mark = Mark();
        if (t.clear) {
            // Pickups first, then the bricks: the last brick empties the field.
            int bricks = 0;
            // PickupOf can return null for a row without a pickup. Going over all rows matters
            // after the turn without a clear, which leaves its row on the field.
            for (BlockGroup* row : field()->blockGroups)
                if (BlockBall* p = PickupOf(row)) Collect(p);
            for (BlockGroup* row : field()->blockGroups)
                for (BlockBase* b : Bricks(row)) {
                    while (!b->isDestory) Hit(b);  // bricks have the turn's health
                    ++bricks;
                }
            int brickScore = 0;
            // Three bricks give 10 + 20 + 30 = 60, so a first clear ends at 160. The sum has no
            // cap on the combo and no lucky bonus, so it fits only turns with fewer than ten
            // bricks.
            for (int c = 1; c <= bricks; ++c) brickScore += 10 * c;
            EXPECT_EQ(game()->turnScore, brickScore + t.bonus);
            EXPECT_EQ(banner()->allClearCount, t.count);
            std::string streak = t.streakSound ? t.streakSound : "";
            EXPECT_EQ(CountSounds("sound_play_sfx_allclearbonus1", mark),
                      streak == "sound_play_sfx_allclearbonus1" ? 1 : 0);
            EXPECT_EQ(CountSounds("sound_play_sfx_allclearbonus2", mark),
                      streak == "sound_play_sfx_allclearbonus2" ? 1 : 0);
            EXPECT_EQ(CountSounds("sound_play_sfx_lucky", mark), 1);
            EXPECT_EQ(banner()->textAllClear->text, "+" + std::to_string(t.bonus));
            EXPECT_EQ(banner()->animAllClear->Skin(), t.bonus == 200 ? "x2" : "None");
            ++n;
        }
        game()->NextTurn();
        StepToNextTurn(3);
        // Read after the advance: the flag tells how the finished turn ended, not the state of the
        // new one.
        EXPECT_EQ(game()->isAllClear, t.clear);
        if (!t.clear) {
            EXPECT_EQ(banner()->allClearCount, 0);
        }
    }
    // This count runs over the whole game, so it reaches 5 here, while the banner's streak was
    // reset in between.
    EXPECT_EQ(manager->countAllClear, n);
}

// Ten breaks pay 550, the lucky bonus lifts that to 750 a frame later, and the all-clear adds its
// 100 only after the lucky card, between 1.4 and 1.6 seconds later.
TEST_F(BrickTest, TenthBrickThatClearsTheFieldShowsLuckyFirstThenTheAllClear) {
    ResumeSaved(301);
    Load();
    StepToAiming();
    field()->SpwanBlock(0, 1);
    // Pickups go first, since one left over would keep the tenth break from emptying the field.
    for (BlockGroup* row : field()->blockGroups) Collect(PickupOf(row));
    std::vector<BlockBase*> bricks = AllBricks();
    // Two rows of five bricks. The row spawned with 1 is as full as the saved one, so its size
    // does not follow that argument.
    ASSERT_EQ(bricks.size(), 10u);
    // The weak row first, the strong one last: the tenth break empties the field.
    std::stable_sort(bricks.begin(), bricks.end(),
                     [](BlockBase* a, BlockBase* b) { return a->blockHealth < b->blockHealth; });
    for (BlockBase* b : bricks)
        while (!b->isDestory) Hit(b);
    EXPECT_EQ(game()->comboCount, 10);
    // The clear is counted at once; only its card, sound and bonus wait.
    EXPECT_EQ(manager->countAllClear, 1);
    EXPECT_EQ(game()->turnScore, 550);
    Frames(1);
    EXPECT_EQ(game()->turnScore, 750) << "the lucky bonus";
    EXPECT_EQ(CountSounds("sound_play_sfx_lucky"), 0)
        << "the all-clear card waits for the lucky card";
    Step(1.4);
    EXPECT_EQ(game()->turnScore, 750);
    Step(0.2);
    EXPECT_EQ(game()->turnScore, 850) << "the all-clear bonus once the lucky card is gone";
    EXPECT_EQ(CountSounds("sound_play_sfx_lucky"), 1);
}

// Clears the field by hand while a volley is in the air, which must start the return of the balls
// and end the turn.
TEST_F(BrickTest, AllClearCallsTheBallsHomeOnceTheButtonAllowsIt) {
    ResumeSaved(20);
    Load();
    StepToAiming();
    Step(10);
    ShootUp();
    Step(0.1);
    // With no ball in flight there would be nothing to call home.
    ASSERT_FALSE(player()->activeBall.empty());
    for (BlockGroup* row : field()->blockGroups) Collect(PickupOf(row));
    for (BlockBase* b : AllBricks())
        while (!b->isDestory) Hit(b);
    EXPECT_EQ(manager->countAllClear, 1);
    EXPECT_TRUE(player()->isReturnBall);
    EXPECT_EQ(CountSounds("sound_play_common_sfx_ballcollect"), 1);
    // Kept before the advance, which banks the turn's score into the manager's total.
    int scoreOfTheTurn = game()->turnScore;
    StepToNextTurn(2);
    EXPECT_EQ(game()->turnCount, 21);
    EXPECT_EQ(manager->score, scoreOfTheTurn);
    EXPECT_TRUE(game()->isAllClear);
    // 20 balls at the start and one pickup make 21.
    EXPECT_EQ(player()->ballMaxCount, 21) << "the pickup collected in the volley";
}

}  // namespace
