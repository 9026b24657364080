/*
 * Checks how flags and environment variables become GameSettings. Configure changes one
 * process-wide object, keeps the value it had when a new one is unusable, and returns the
 * arguments it does not know. Each test therefore holds a Saved, which puts the settings back at
 * the end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/Log.h"
#include "frame/GameSettings.h"

namespace {
// Copies the settings when it is made and writes them back when it goes out of scope, so it has to
// be declared before the first Configure call.
struct Saved {
    GameSettings before = GameSettings::Get();
    ~Saved() { GameSettings::Get() = before; }
};
}  // namespace

TEST(GameSettings, FlagsOverrideDefaultsAndUnusableValuesKeepThem) {
    Saved saved;
    const std::string defaultServer = GameSettings::Get().serverUrl;
    engine::Log::Clear();
    std::vector<std::string> rest =
        GameSettings::Configure({"--headless", "--server-url", "http://plain.example",
                                 "--store-url", "https://store.example/app", "--ca-file",
                                 "/no/such/ca.pem", "--ad-challenge-factor", "x12", "--seed", "3"});
    EXPECT_EQ(GameSettings::Get().serverUrl, defaultServer);  // not https: logged, default kept
    EXPECT_EQ(GameSettings::Get().storeUrl, "https://store.example/app");
    EXPECT_TRUE(GameSettings::Get().caFile.empty());
    EXPECT_TRUE(engine::Log::Contains("it must be an https address"));
    EXPECT_TRUE(engine::Log::Contains("cannot be read"));
    // What is not a setting is handed back, in order, for the app to judge.
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--seed", "3"}));
}

TEST(GameSettings, EnvironmentVariablesApplyBeforeFlags) {
    Saved saved;
    setenv("BRICKS_SERVER_URL", "https://env.example", 1);
    GameSettings::Configure({});
    EXPECT_EQ(GameSettings::Get().serverUrl, "https://env.example");
    // The variable is still set during this second call, so the flag wins over it and not merely
    // over the default.
    GameSettings::Configure({"--server-url", "https://flag.example"});
    EXPECT_EQ(GameSettings::Get().serverUrl, "https://flag.example");
    unsetenv("BRICKS_SERVER_URL");
}

TEST(GameSettings, ChallengeConstantsAndTimeLimits) {
    Saved saved;
    const GameSettings defaults = GameSettings::Get();
    // The two numbers sit on either side of the 32-bit limits: -2147483648 is the smallest int and
    // fits, while 2147483648 is one more than the largest and is refused.
    GameSettings::Configure({"--ad-challenge-offset", "-2147483648", "--ad-challenge-factor",
                             "2147483648", "--connect-timeout", "0.5", "--request-timeout", "0"});
    const GameSettings& s = GameSettings::Get();
    EXPECT_EQ(s.adChallengeOffset, INT32_MIN);
    EXPECT_EQ(s.adChallengeFactor, defaults.adChallengeFactor);  // past 32 bits: kept
    EXPECT_EQ(s.connectTimeout, 0.5);
    EXPECT_EQ(s.requestTimeout, defaults.requestTimeout);  // no limit at all: kept
}
