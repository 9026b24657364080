// The leaderboard panel against a real account server on 127.0.0.1: the countdown, the first and
// later showings, the held list, the failure toast, and the guest who is told to log in.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "AccountFixture.h"
#include "PanelRanking.h"

using namespace engine;

namespace {

std::string TopTen(int n, const std::string& prefix) {
    std::string out = "[";
    for (int i = 0; i < n; ++i) {
        if (i) out += ",";
        out += R"({"fullname":")" + prefix + std::to_string(i + 1) + R"(","bricks":{"highScore":)" +
               std::to_string(100000 - i) + "}}";
    }
    return out + "]";
}

class RankingTest : public AccountFixture {
protected:
    RankingTest() {
        GameData::NickName("ada");
        GameData::BestScore(1234567);
        Open("2_Home");
        Tap("exit");
        Step(0.5);
        // Logged in from here on (the home screen's own login is not these tests' business).
        GameData::username("ada@example.com");
    }
    PanelRanking* Panel() const { return run->FindObjectOfType<PanelRanking>(true); }
    void Show() {
        ASSERT_TRUE(Tap("btnRanking"));
        Step(0.4);  // the home screen fades out, the panel comes on
        SettleRequests();
        Step(0.3);
    }
    void Hide() {
        ASSERT_TRUE(Tap("btnBack"));
        Step(0.6);
    }
    std::string Row(int i, const char* text) const {
        GameObject* go = Find("content/Rank" + std::to_string(i) + "/" + text);
        return go ? go->GetComponent<Text>()->text : "(hidden)";
    }
    bool Spinning() const {
        GameObject* g = Find("panelRanking/Loading/canvasGroupLoading");
        return g && g->GetComponent<CanvasGroup>()->alpha > 0.99f;
    }
    bool LoadingShown() const { return Find("panelRanking/Loading/canvasGroupLoading"); }
    std::string Notice() const {
        GameObject* go = Find("panelRanking/textNotice");
        return go ? go->GetComponent<Text>()->text : "(hidden)";
    }
};

TEST(Countdown, DaysAndHoursToTheEndOfTheWeekInUtc) {
    struct Case {
        int mday, hour, minute;  // January 2023: the 1st is a Sunday
        const char* text;
    } cases[] = {
        {1, 0, 10, "7d and 24Hour"}, {7, 23, 59, "1d and 1Hour"}, {4, 9, 40, "4d and 15Hour"}};
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_year = 123;
        t.tm_mon = 0;
        t.tm_mday = c.mday;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        EXPECT_EQ(PanelRanking::Countdown(timegm(&t)), c.text);
    }
}

// With nothing held, a failed request ends the loading with a notice, never an endless spinner.
TEST_F(RankingTest, AFirstShowingWithTheServerDownToastsAndSaysSo) {
    ServerDown();
    Show();
    ASSERT_EQ(CommonUI::ToastLog().size(), 1u);
    EXPECT_EQ(CommonUI::ToastLog()[0].rfind("RequestFailed: ", 0), 0u) << CommonUI::ToastLog()[0];
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Notice(), PanelRanking::kFailedNotice);
    EXPECT_FALSE(Find("content"));
    EXPECT_FALSE(Panel()->isRankingDataLoad);
}

TEST_F(RankingTest, AnEmptyListSaysSoAndAGuestAsksNothingAndIsToldToLogIn) {
    ASSERT_TRUE(started);
    Answer("/api/plinkard/TopTen", 200, "[]");
    Show();
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Notice(), PanelRanking::kEmptyNotice);
    EXPECT_FALSE(Panel()->isRankingDataLoad);
    EXPECT_EQ(Seen("/api/plinkard/TopTen").size(), 1u);
    Hide();

    // A guest with a nickname of their own has no account to rank.
    GameData::username("");
    CommonUI::ToastLog().clear();
    ASSERT_TRUE(Tap("btnRanking"));
    Step(1);
    SettleRequests();
    EXPECT_EQ(Seen("/api/plinkard/TopTen").size(), 1u) << "a guest asks nothing";
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Notice(), PanelRanking::kLogInNotice);
    EXPECT_TRUE(CommonUI::ToastLog().empty());
    EXPECT_EQ(Find("myRankingList/textName")->GetComponent<Text>()->text, "ada");
}

// The player on the board under another case of the device's nickname is one player.
TEST(OwnName, TheBoardsSpellingOfTheNicknameWins) {
    std::vector<RankingData> board = {{"bob", 10}, {"GuestTwo", 9}};
    EXPECT_EQ(PanelRanking::OwnName("guesttwo", board), "GuestTwo");
    EXPECT_EQ(PanelRanking::OwnName("GUESTTWO", board), "GuestTwo");
    EXPECT_EQ(PanelRanking::OwnName("ada", board), "ada");
    EXPECT_EQ(PanelRanking::OwnName("", {{"", 1}}), "");
}

TEST_F(RankingTest, LaterShowingsFillAtOnceFromTheLastListAndKeepOlderRows) {
    ASSERT_TRUE(started);
    Answer("/api/plinkard/TopTen", 200, TopTen(12, "p"));
    Show();
    EXPECT_FALSE(Spinning());
    ASSERT_TRUE(Find("content"));
    EXPECT_EQ(Row(1, "textName"), "p1");
    EXPECT_EQ(Row(1, "textScore"), "100,000");
    EXPECT_EQ(Row(10, "textName"), "p10") << "twelve entries show the first ten";
    EXPECT_EQ(Find("myRankingList/textName")->GetComponent<Text>()->text, "ada");
    EXPECT_EQ(Find("myRankingList/textScore")->GetComponent<Text>()->text, "1,234,567");
    EXPECT_EQ(Seen("/api/plinkard/TopTen")[0].Header("Authorization"), "");
    Hide();

    // The next list has seven: the second showing still fills from the twelve it holds, the
    // third from the seven.
    Answer("/api/plinkard/TopTen", 200, TopTen(7, "q"));
    Show();
    EXPECT_EQ(Row(1, "textName"), "p1");
    Hide();
    Show();
    EXPECT_EQ(Row(1, "textName"), "q1");
    EXPECT_EQ(Row(7, "textName"), "q7");
    EXPECT_EQ(Row(8, "textName"), "p8") << "rows past the new list keep their texts";
    EXPECT_EQ(Row(10, "textName"), "p10");
    Hide();

    // A failure later on leaves the held list: the rows still fill.
    ServerDown();
    CommonUI::ToastLog().clear();
    Show();
    EXPECT_EQ(CommonUI::ToastLog().size(), 1u);
    EXPECT_FALSE(Spinning());
    EXPECT_EQ(Row(1, "textName"), "q1");
    EXPECT_EQ(Panel()->rankingDatas.size(), 7u);
}

TEST_F(RankingTest, AReplyThatIsNoListIsAFailureAndChangesNothing) {
    ASSERT_TRUE(started);
    Answer("/api/plinkard/TopTen", 200, R"({"fullname":"x"})");
    Show();
    ASSERT_EQ(CommonUI::ToastLog().size(), 1u);
    EXPECT_EQ(CommonUI::ToastLog()[0].rfind("ReplyUnreadable: ", 0), 0u);
    EXPECT_TRUE(Panel()->rankingDatas.empty());
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(Notice(), PanelRanking::kFailedNotice);
}

}  // namespace
