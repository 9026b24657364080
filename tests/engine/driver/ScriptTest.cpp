// What the script reader takes and what it refuses, with the line and the reason.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "HeadlessDriver.h"
#include "TempFolder.h"

using engine::HeadlessDriver;

namespace {

TEST(ScriptTest, EachLineIsCheckedBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* refusal;  // empty: taken
    } const cases[] = {
        {R"({"wait": 0})", ""},
        {R"({"wait": 86400})", ""},
        {R"({"wait": 86400.5})", "line 1: wait takes a number of seconds from 0 to 86400"},
        {R"({"wait": 1e300})", "line 1: wait takes a number of seconds from 0 to 86400"},
        {R"({"wait": -0.1})", "line 1: wait takes"},
        {R"({"frames": 5184000})", ""},
        {R"({"frames": 5184001})", "line 1: frames takes a whole number from 0 to 5184000"},
        {R"({"frames": 18446744073709551615})", "line 1: frames takes"},
        {R"({"frames": -1})", "line 1: frames takes"},
        {R"({"frames": 2.5})", "line 1: frames takes"},
        {R"({"pref": {"Coin": 2147483647, "Gem": -2147483648, "VolumeMusic": 0.5}})", ""},
        {R"({"pref": {"Coin": 2147483648}})", "line 1: pref Coin does not fit a 32-bit integer"},
        {R"({"pref": {"Coin": -2147483649}})", "line 1: pref Coin does not fit a 32-bit integer"},
        {R"({"pref": {"PlayerExp": 1e39}})", "line 1: pref PlayerExp does not fit a 32-bit float"},
        {R"({"pref": {"Coin": null}})", "line 1: pref value for Coin must be a number or a text"},
        {R"({"wait": 1, "frames": 2})", "line 1: a command is an object with exactly one member"},
        {R"([1, 2])", "line 1: not a JSON object"},
        {"{\"wait\": 1", "line 1: not a JSON object"},
        {R"({"fly": true})", "line 1: unknown command fly"},
        // Whatever shape a window was dragged to, its recording replays.
        {R"({"screen": [1, 1]})", ""},
        {R"({"screen": [40, 30]})", ""},
        {R"({"screen": [9000, 32767]})", ""},
        {R"({"screen": [0, 960]})", "line 1: screen takes [width, height] in whole pixels"},
        {R"({"screen": [540, 32768]})", "line 1: screen takes"},
        {R"({"screen": [540.5, 960]})", "line 1: screen takes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HeadlessDriver driver({}, nullptr);
        std::string error;
        const bool taken = driver.LoadScriptText(c.line, &error);
        EXPECT_EQ(taken, c.refusal[0] == '\0') << error;
        if (!taken) {
            EXPECT_EQ(error.rfind(c.refusal, 0), 0u) << error;
        }
    }
    // The line number counts blank lines too.
    HeadlessDriver driver({}, nullptr);
    std::string error;
    EXPECT_FALSE(driver.LoadScriptText("{\"wait\": 1}\n\n{\"wait\": 1e9}\n", &error));
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
}

TEST(ScriptTest, AFolderOrAMissingFileIsNoScript) {
    TempFolder made("bricks-script");
    ASSERT_FALSE(made.path.empty());
    const std::string& folder = made.path;
    HeadlessDriver driver({}, nullptr);
    std::string error;
    EXPECT_FALSE(driver.LoadScript(folder, &error));
    EXPECT_EQ(error, "the script " + folder + " is a folder");
    EXPECT_FALSE(driver.LoadScript(folder + "/none.jsonl", &error));
    EXPECT_EQ(error, "cannot read the script " + folder + "/none.jsonl");
}

}  // namespace
