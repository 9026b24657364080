#pragma once
// Stand-in for the platform's game service: sign-in and its own leaderboard screen. The desktop
// has no such service, so sign-in succeeds at once unless the BRICKS_GAME_SERVICE setting is "off",
// and showing the leaderboard is logged and counted (tests and the dump can see it).
#include <functional>

namespace engine {

class GameService {
public:
    static bool IsSignedIn();
    // Calls `done` with the outcome.
    static void SignIn(const std::function<void(bool)>& done);
    // Asks the service to show its leaderboard screen; refused (logged) when not signed in.
    static bool ShowLeaderboard();
    static int LeaderboardShownCount();
    static void Reset();
};

}  // namespace engine
