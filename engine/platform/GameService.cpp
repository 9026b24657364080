/*
 * Keeps a signed-in flag and a count of leaderboard showings for the whole process. SignIn has to
 * succeed before ShowLeaderboard counts anything, and Reset clears both.
 */
#include "platform/GameService.h"

#include <cstdlib>
#include <cstring>

#include "core/Log.h"

namespace engine {

namespace {
bool signedIn = false;
int shown = 0;
bool Available() {
    const char* setting = std::getenv("BRICKS_GAME_SERVICE");
    // An unset variable counts as available; only the exact text "off" disables the service.
    return !(setting && std::strcmp(setting, "off") == 0);
}
}  // namespace

bool GameService::IsSignedIn() {
    return signedIn;
}

void GameService::SignIn(const std::function<void(bool)>& done) {
    // The setting is read afresh each time, so a later failed attempt also signs the player out.
    signedIn = Available();
    Log::Info(signedIn ? "Game service: signed in" : "Game service: sign-in failed");
    if (done) done(signedIn);
}

bool GameService::ShowLeaderboard() {
    if (!signedIn) {
        Log::Warning("Game service: the leaderboard needs a sign-in first");
        return false;
    }
    ++shown;
    Log::Info("Game service: leaderboard shown");
    return true;
}

int GameService::LeaderboardShownCount() {
    return shown;
}

void GameService::Reset() {
    signedIn = false;
    shown = 0;
}

}  // namespace engine
