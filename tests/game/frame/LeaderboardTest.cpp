/*
 * Checks that no leaderboard appears while the game service is switched off, and that one call
 * then both signs in and shows it. The service's state outlives a test, so it is reset at both
 * ends.
 */
#include <cstdlib>

#include "FrameFixture.h"
#include "frame/PlayManager.h"
#include "platform/GameService.h"

using LeaderboardTest = FrameFixture;

TEST_F(LeaderboardTest, SignsInFirstAndShowsTheServiceScreenOnlyAfterASuccess) {
    engine::GameService::Reset();
    setenv("BRICKS_GAME_SERVICE", "off", 1);
    PlayManager::Instance()->ShowLeaderboardUI();
    EXPECT_EQ(engine::GameService::LeaderboardShownCount(), 0);
    unsetenv("BRICKS_GAME_SERVICE");
    PlayManager::Instance()->ShowLeaderboardUI();  // signs in, then shows
    PlayManager::Instance()->ShowLeaderboardUI();  // already signed in: shows at once
    EXPECT_TRUE(engine::GameService::IsSignedIn());
    EXPECT_EQ(engine::GameService::LeaderboardShownCount(), 2);
    engine::GameService::Reset();
}
