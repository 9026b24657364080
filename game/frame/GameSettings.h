#pragma once
// The game's named settings, with their defaults written here and nowhere else. Each can be
// overridden by a command-line flag or an environment variable; an unusable value is logged and
// its default kept.
#include <string>
#include <vector>

struct GameSettings {
    std::string serverUrl = "https://accounts.bricks-game.example";
    std::string passwordResetUrl = "https://accounts.bricks-game.example/password/reset";
    std::string storeUrl = "https://store.bricks-game.example/app/bricks";
    std::string otherGamesUrl = "https://store.bricks-game.example/developer/bricks-studio";
    std::string socialUrl = "https://social.bricks-game.example/bricksgame";
    std::string adChallengeKey = "bricks-ad-view";
    int adChallengeFactor = 7;
    std::string caFile;

    static GameSettings& Get();
    // Reads BRICKS_* variables, then the flags (--server-url URL ...); returns the arguments it
    // did not recognise, in order, for the caller to judge. A setting flag with no value after it
    // puts "--flag needs a value" in `error`.
    static std::vector<std::string> Configure(const std::vector<std::string>& args,
                                              std::string* error = nullptr);
};
