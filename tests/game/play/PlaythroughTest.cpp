// Whole games played through the pointer with seeded random aims, watching what must hold on every
// frame and every turn: no ball leaves the field, every volley ends, the ball count is one per
// turn of the save plus one per pickup, the score is what the turns banked.
#include "PlayFixture.h"

#include "PlayField.h"

using namespace engine;

namespace {

class PlaythroughTest : public PlayFixture {
protected:
    // Plays until game over or `turns` turns; returns the turns played.
    int Play(int turns, int startBalls) {
        int played = 0;
        int banked = manager->score;
        while (played < turns) {
            if (::testing::Test::HasFatalFailure()) return played;
            int turn = game()->turnCount;
            EXPECT_EQ(player()->ballMaxCount, startBalls + CountSounds("sound_play_sfx_addball"))
                << "turn " << turn;
            EXPECT_EQ(player()->ballCount, player()->ballMaxCount);
            EXPECT_TRUE(player()->activeBall.empty());
            EXPECT_EQ(game()->turnScore, 0);
            // A tap anywhere over the field above the shooter.
            Vector2 target{Random::Range(-3.3f, 3.3f), Random::Range(-3.5f, 4.f)};
            Shoot(target);
            EXPECT_FALSE(player()->activeBall.empty())
                << "turn " << turn << ": the release fired nothing";
            int scored = -1;  // the turn's score as it stood when the turn was counted up
            bool over = false;
            for (int frame = 0; frame < 60 * 60; ++frame) {
                Frames(1);
                if (CtrGame::GameOverCount() > 0) {
                    over = true;
                    break;
                }
                if (scored < 0 && game()->turnCount == turn + 1) scored = game()->turnScore;
                for (Ball* b : player()->activeBall) {
                    Vector3 p = b->transform().position();
                    EXPECT_LE(std::fabs(p.x), PlayField::kHalfWidth) << "turn " << turn;
                    EXPECT_LE(p.y, PlayField::kTop) << "turn " << turn;
                    EXPECT_GE(p.y, PlayField::kFloor - 1.f) << "turn " << turn;
                    if (::testing::Test::HasFailure()) return played;
                }
                if (!game()->IsLock()) break;
            }
            ++played;
            if (over) {
                EXPECT_EQ(manager->turn, turn + 1);
                return played;
            }
            EXPECT_FALSE(game()->IsLock()) << "turn " << turn << " never ended";
            EXPECT_EQ(game()->turnCount, turn + 1);
            banked += scored;
            EXPECT_EQ(manager->score, banked) << "turn " << turn;
        }
        return played;
    }
};

TEST_F(PlaythroughTest, NewGamePlaysToItsEnd) {
    Random::InitState(11);
    Load();
    StepToAiming();
    int played = Play(40, 1);
    EXPECT_EQ(CtrGame::GameOverCount(), 1) << "forty turns without reaching the bottom";
    EXPECT_GE(played, 9);
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST_F(PlaythroughTest, LateGameWithManyBallsKeepsThemAllInTheField) {
    Random::InitState(5);
    ResumeSaved(120, 500000);
    Load();
    StepToAiming();
    EXPECT_EQ(Play(4, 120), 4);
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

}  // namespace
