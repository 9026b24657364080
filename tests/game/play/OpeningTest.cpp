// How a game begins: a new game's opening, and a saved game picked up where it was left.
#include "PlayFixture.h"

#include "frame/GameArt.h"
#include "play/Block.h"
#include "play/CtrPool.h"
#include "pool/Pool.h"
#include "pool/PoolManager.h"
#include "render/TextMesh.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace engine;

namespace {
using OpeningTest = PlayFixture;

// Frame counts stand for times at 1/60 s each, so every check sits on one side of a delay: the row
// comes on frame 2 and aiming on frame 32. Changing a delay or the frame length means recounting
// them.
TEST_F(OpeningTest, NewGameSpawnsTheFirstRowAfterTenMillisecondsAndTakesAimHalfASecondLater) {
    manager->score = 999;  // left over from an earlier game
    Load();
    EXPECT_EQ(game()->turnCount, 1);
    // Read straight after the load with no frame stepped, so the reset of the leftover 999 belongs
    // to loading and not to the opening routine.
    EXPECT_EQ(manager->score, 0);
    EXPECT_EQ(player()->ballMaxCount, 1);
    EXPECT_EQ(player()->ballCount, 1);

    // The opening routine starts with the first frame at 1/60 s and waits 0.01 s: no row yet.
    Frames(1);
    EXPECT_TRUE(field()->blockGroups.empty());
    EXPECT_TRUE(game()->IsLock());
    Frames(1);  // t = 0.033 s, past 0.017 + 0.01
    // ASSERT, because the first row is read by index further down.
    ASSERT_EQ(field()->blockGroups.size(), 1u);
    EXPECT_EQ(ui()->textBallCount->text, "x1");

    // 0.5 s after the row: at 0.52 s still locked, the next frame aiming is allowed.
    Frames(29);  // t = 0.517 s
    // 1 + 1 + 29 = 31 frames have passed. The row appeared at 0.033 s, so its half second ends at
    // 0.533 s, on frame 32.
    EXPECT_TRUE(game()->IsLock());
    EXPECT_FALSE(game()->isStart);
    Frames(1);  // t = 0.533 s
    EXPECT_TRUE(game()->isStart);
    EXPECT_FALSE(game()->IsLock());

    // The first row: 2 to 4 cells, one of them the pickup, and bricks showing 1.
    BlockGroup* row = field()->blockGroups[0];
    // With exactly one pickup among the 2 to 4 cells, a first row has one to three bricks.
    EXPECT_GE(row->blockBases.size(), 2u);
    EXPECT_LE(row->blockBases.size(), 4u);
    int pickups = 0;
    for (BlockBase* c : row->blockBases) {
        if (c->isBall) {
            ++pickups;
            continue;
        }
        EXPECT_EQ(c->blockHealth, 1);
        EXPECT_EQ(c->textHealht->text, "1");
    }
    EXPECT_EQ(pickups, 1);
}

TEST_F(OpeningTest, ResumedGameTakesTurnScoreBallsAndRocketFromTheSave) {
    ResumeSaved(60, 12345);
    Load();
    // Loading clears the request, so a later load without a new one starts a fresh game.
    EXPECT_FALSE(manager->isSaveGameStart) << "a resume is used once";
    EXPECT_EQ(game()->turnCount, 60);
    EXPECT_EQ(manager->score, 12345);
    EXPECT_EQ(ui()->textTurn->text, "60");
    EXPECT_EQ(ui()->textScore->text, "12,345");
    // A resumed game gets one ball for each turn of the save: 60 balls at turn 60.
    EXPECT_EQ(player()->ballMaxCount, 60);
    EXPECT_EQ(player()->ballCount, 60);
    EXPECT_TRUE(rocket()->isRocketReady);
    // The charge follows the turn but stops at 25, so turn 60 does not give 60.
    EXPECT_EQ(rocket()->reloadCount, 25.f);

    StepToAiming();
    EXPECT_EQ(ui()->textBallCount->text, "x60");
    // The save made here holds only a turn and a score, not the field. A resumed game therefore
    // starts with a single fresh row, whose bricks take their health from the turn.
    ASSERT_EQ(field()->blockGroups.size(), 1u);
    std::vector<BlockBase*> bricks = Bricks(field()->blockGroups[0]);
    ASSERT_FALSE(bricks.empty());
    for (BlockBase* b : bricks) {
        EXPECT_EQ(b->blockHealth, 60);
        EXPECT_EQ(b->textHealht->text, "60");
    }
}

// The fill is the turn over 25: turn 10 gives 10 / 25 = 0.4 and turn 24 gives 0.96. From turn 25
// on the rocket is ready and the charge stays at 25.
TEST_F(OpeningTest, ResumedRocketChargeFollowsTheTurn) {
    struct Case {
        int turn;
        bool ready;
        float reload;
        float fill;
    };
    const Case cases[] = {
        {10, false, 10, 0.4f}, {24, false, 24, 0.96f}, {25, true, 25, 1.f}, {30, true, 25, 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("turn " + std::to_string(c.turn));
        ResumeSaved(c.turn);
        // Taken before the load, so that a charge sound made while the scene sets itself up would
        // be counted too.
        size_t mark = Mark();
        Load();
        Step(0.3);  // past the 0.15 s fill animation
        EXPECT_EQ(CountSounds("sound_rocket_sfx_cool", mark), 0)
            << "a resumed charge is no new charge";
        // Fetched anew on each pass, as every case loads the scene again and gets its own button.
        ButtonRocket* r = rocket();
        EXPECT_EQ(r->isRocketReady, c.ready);
        EXPECT_EQ(r->reloadCount, c.reload);
        GameObject* indicator = r->rocketFiilAmount->transform().GetChild(0);
        EXPECT_EQ(indicator->activeSelf(), c.ready);
        if (!c.ready) {
            EXPECT_NEAR(r->rocketFiilAmount->fillAmount, c.fill, 1e-4f);
        }
        EXPECT_EQ(r->imageRocket->color.a, c.ready ? 1.f : 0.5f);
    }
}

TEST_F(OpeningTest, BrickPictureFollowsTheTurnAndStepsDownWithHealth) {
    struct Case {
        int tiers;
        int hits;
        int image;
    };
    // Turn 40 gives a tier value of 8.4: capped at the last of 5 images, or image 8 of 10. Health
    // runs down from 40 in proportion: 20 left of 40 is half the tiers.
    const Case cases[] = {{5, 0, 4}, {5, 20, 2}, {5, 21, 1}, {5, 39, 0}, {10, 0, 8}, {10, 20, 4}};
    // The expected images fit the full-health image times the share of health left, rounded down.
    // With 5 tiers, 21 hits leave 19 of 40: 4 x 19 / 40 = 1.9, so image 1; with 39 hits, 4 x 1 /
    // 40 = 0.1, so image 0. With 10 tiers, 20 hits give 8 x 20 / 40 = 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tiers) + " tiers, " + std::to_string(c.hits) + " hits");
        ResumeSaved(40);
        Load();
        // The place matters: the field exists only after the load, and the first row is made
        // within the frames that follow. Resizing later would come after the bricks had picked
        // their pictures.
        field()->blockSprites.resize(static_cast<size_t>(c.tiers));
        StepToAiming();
        std::vector<BlockBase*> bricks = Bricks(field()->blockGroups[0]);
        ASSERT_FALSE(bricks.empty());
        auto* brick = dynamic_cast<Block*>(bricks[0]);
        ASSERT_NE(brick, nullptr);
        EXPECT_EQ(brick->bHealth, 40);
        // Each hit takes 1 health through the brick's own contact handler, with no frame in
        // between. At most 39 of the 40 are used, so the brick is still alive when its picture is
        // checked.
        for (int i = 0; i < c.hits; ++i) Hit(brick);
        EXPECT_EQ(brick->blockHealth, 40 - c.hits);
        EXPECT_EQ(brick->shownSprite, c.image);
        EXPECT_EQ(brick->mySprite->sprite, field()->blockSprites[static_cast<size_t>(c.image)]);
    }
}

TEST_F(OpeningTest, CameraFitsTheScreenShape) {
    // The shape is set before the load, because the camera size is checked right after it without
    // a frame. 1080 / 2340 is about 0.46, which gives 7.8.
    Screen::width = 1080;
    Screen::height = 2340;
    Load();
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 7.8f);
}

// One frame after the load the first row is not out yet, so each pool's total is the stock made in
// advance. Only the rocket's pool has a limit, a single object; the others are expected with no
// limit and a maximum of 0.
TEST_F(OpeningTest, FieldPoolsAreMadeAheadOfPlay) {
    Load();
    Frames(1);
    CtrPool* pools = CtrPool::instance();
    struct Case {
        const Template* prefab;
        int preLoad;
        bool limit;
        int maxCount;
    };
    const Case cases[] = {
        {pools->pBlockGroups, 10, false, 0},  {pools->pBlockDefault, 20, false, 0},
        {pools->pBlockAddBall, 8, false, 0},  {pools->pFxBlockHit, 10, false, 0},
        {pools->pFxBlockBoom, 5, false, 0},   {pools->pFxBallGet, 3, false, 0},
        {pools->pComboEffect, 10, false, 0},  {pools->pRoket, 1, true, 1},
        {player()->selectBall, 50, false, 0},
    };
    for (const Case& c : cases) {
        // The prefab must be known to exist before its name is read for the trace.
        ASSERT_NE(c.prefab, nullptr);
        SCOPED_TRACE(c.prefab->name);
        Pool* pool = PoolManager::FindPool(c.prefab);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->preLoad, c.preLoad);
        EXPECT_EQ(pool->limit, c.limit);
        EXPECT_EQ(pool->maxCount, c.maxCount);
        EXPECT_EQ(pool->totalCount(), c.preLoad);
    }
    EXPECT_EQ(player()->selectBall, player()->balls[0]) << "the stored skin is the first";
}

}  // namespace
