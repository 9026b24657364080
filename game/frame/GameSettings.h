#pragma once
// The game's named settings, with their defaults written here and nowhere else. Each can be
// overridden by a command-line flag or an environment variable; an unusable value is logged and
// its default kept.
#include <cstdint>
#include <string>
#include <vector>

#include "net/HttpConfig.h"
#include "platform/AdsMode.h"

struct GameSettings {
    std::string serverUrl = "https://accounts.bricks-game.example";
    std::string passwordResetUrl = "https://accounts.bricks-game.example/#/reset_password";
    std::string storeUrl = "https://store.bricks-game.example/app/bricks";
    std::string otherGamesUrl = "https://store.bricks-game.example/developer/bricks-studio";
    std::string socialUrl = "https://social.bricks-game.example/bricksgame";
    // The ad-view challenge's key is challenge x factor - offset, wrapping in 32 bits; the server
    // holds the same two constants.
    int32_t adChallengeFactor = 7;
    int32_t adChallengeOffset = 1931;
    std::string caFile;
    // Seconds to reach the server and for a whole request (their defaults are the client's).
    double connectTimeout = engine::HttpConfig{}.connectTimeout;
    double requestTimeout = engine::HttpConfig{}.requestTimeout;
    // What the ads stand-in makes available and how its videos end (--ads, BRICKS_ADS).
    engine::AdsMode ads = engine::AdsMode::Always;

    static GameSettings& Get();
    // What the HTTP client is set up with: the extra CA file and the two time limits.
    engine::HttpConfig Http() const;
    // Reads BRICKS_* variables, then the flags (--server-url URL ...); returns the arguments it
    // did not recognise, in order, for the caller to judge. A setting flag with no value after it
    // puts "--flag needs a value" in `error`.
    static std::vector<std::string> Configure(const std::vector<std::string>& args,
                                              std::string* error = nullptr);
};
