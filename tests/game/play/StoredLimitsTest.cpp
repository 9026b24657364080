// A play scene started from a stored record at the limits of a 32-bit number: it starts, shows
// figures in range, and says once what it could not use.
#include <limits>

#include "PlayFixture.h"

#include "ui/Text.h"

using namespace engine;

namespace {
using StoredLimitsTest = PlayFixture;

constexpr int kMax = std::numeric_limits<int>::max();

// Counts log entries that contain the key in double quotes, so a longer key that merely includes
// this name does not match. An entry counts once even if it repeats the key.
int LinesNaming(const std::string& key) {
    int n = 0;
    for (const auto& e : Log::Entries())
        n += e.text.find("\"" + key + "\"") != std::string::npos ? 1 : 0;
    return n;
}

TEST_F(StoredLimitsTest, ResumedScoreAtTheTopStaysAtTheTopAsTheTurnScoreIsBanked) {
    manager->isSaveGameStart = true;
    prefs->SetInt("Save_Turn", 5);
    prefs->SetInt("Save_Score", kMax);
    Load();
    EXPECT_EQ(ui()->textScore->text, "999,999,999");
    StepToAiming();
    // Adding 38 to the largest int would overflow; the score has to stay at 999,999,999 both in
    // the manager and on the label.
    ui()->AddScore(38);
    Step(0.6);
    EXPECT_EQ(manager->score, 999'999'999);
    EXPECT_EQ(ui()->textScore->text, "999,999,999");
    EXPECT_EQ(LinesNaming("Save_Score"), 1);
}

TEST_F(StoredLimitsTest, ResumedTurnPastTheTopResumesTheLastTurnKept) {
    manager->isSaveGameStart = true;
    prefs->SetInt("Save_Turn", kMax);
    Load();
    EXPECT_EQ(game()->turnCount, 9'999);
    // The ball count follows the resumed turn, so it is held to the same 9,999.
    EXPECT_EQ(player()->ballMaxCount, 9'999);
    EXPECT_EQ(ui()->textTurn->text, "9999");
    EXPECT_EQ(LinesNaming("Save_Turn"), 1);
}

TEST_F(StoredLimitsTest, TrackNumberAtTheTopShowsTheLastTrackAndTheArrowsStillWrap) {
    prefs->SetInt("BgmCount", kMax);
    Load();
    StepToAiming();
    pause()->Open();
    // The label counts from 1 and the stored number from 0: the last track shows as 10, and the
    // right arrow wraps to stored 0, shown as 1.
    EXPECT_EQ(pause()->textMusic->text, "Music 10");
    pause()->Click_Music_Right_Arrow();
    EXPECT_EQ(pause()->textMusic->text, "Music 1");
    EXPECT_EQ(prefs->GetInt("BgmCount"), 0);
    EXPECT_EQ(LinesNaming("BgmCount"), 1);
}

}  // namespace
