// The stored player record: defaults, the shared keys, the statistics totals, booleans, and
// logout with the secrets that must never reach the preferences file or the log.
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "BoolPrefs.h"
#include "CredentialStore.h"
#include "Data.h"
#include "FrameFixture.h"
#include "GameData.h"
#include "ServiceSkip.h"

using engine::PlayerPrefs;

namespace {

class RecordTest : public FrameFixture {};

TEST_F(RecordTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    // Level 1 needs 1 point of experience, so a fresh record has a bar above zero although no
    // level was stored.
    EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), 1);
    EXPECT_EQ(GameData::username(), "");
    EXPECT_FLOAT_EQ(Data::VolumeEffect(), 1);
    EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1);
    // The per-skin keys have no property: their owners read them with these defaults.
    for (int skin : {0, 1, 13, 26}) {
        // The key is built the way its owner builds it, and HasKey is asked before GetInt, so the
        // 3 that comes back can only be the default passed in.
        std::string ads = "ball ads " + std::to_string(skin);
        EXPECT_FALSE(PlayerPrefs::HasKey(ads));
        EXPECT_EQ(PlayerPrefs::GetInt(ads, 3), 3) << ads;
        EXPECT_FALSE(BoolPrefs::GetBool("ball " + std::to_string(skin)));
    }
    // Reading wrote nothing.
    EXPECT_TRUE(prefs->All().empty());
}

// The bar is 2500 * level * (level - 1) + level. Level 3 gives 2500 * 3 * 2 + 3 = 15003, and level
// 927 gives 2146005927. Level 928 would give 2150640928, past the largest 32-bit integer
// 2147483647, which is why 927 is the top level.
TEST_F(RecordTest, ExperienceToFinishALevelGrowsWithTheSquareOfTheLevel) {
    struct Case {
        int level;
        float maxExp;
    } cases[] = {
        {1, 1},
        {2, 5002},
        {3, 15003},
        {10, 225010},
        // The top level's bar still fits in 32 bits; a level past it reads as the top level.
        {927, 2146005927.f},
        {1000, 2146005927.f},
    };
    for (const Case& c : cases) {
        GameData::PlayerLevel(c.level);
        EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), c.maxExp) << "level " << c.level;
    }
}

// Each pair of accessors is written from one side and read from the other, in both directions, so
// a getter or setter that moved to a key of its own would fail here.
TEST_F(RecordTest, LastGameAndSavedGameShareOneKeyEach) {
    GameData::Turn(7);
    EXPECT_EQ(GameData::Save_Turn(), 7);
    GameData::Save_Turn(9);
    EXPECT_EQ(GameData::Turn(), 9);
    GameData::Score(1200);
    EXPECT_EQ(GameData::Save_Score(), 1200);
    GameData::Save_Score(600);
    EXPECT_EQ(GameData::Score(), 600);
    // The turn was written first, yet the score is expected first: the comparison relies on All()
    // listing the entries in key order. Two keys in total also show that no accessor stored a copy
    // elsewhere.
    std::vector<std::string> keys;
    for (const auto& e : prefs->All()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Save_Score", "Save_Turn"}));
}

// The totals add up; the top combo is the best of any game, so only a higher one replaces it.
TEST_F(RecordTest, SaveDataAddsTheCountersEachTimeWithoutResettingThem) {
    PlayManager* pm = PlayManager::Instance();
    ASSERT_NE(pm, nullptr);
    // The stored total starts at 100, so the result tells adding from overwriting: 100 + 40 + 40 =
    // 180 after two saves.
    GameData::CountBreakBricks(100);
    pm->countPlay = 1;
    pm->countBreakeBrick = 40;
    pm->countAllClear = 2;
    pm->countLuckyBonus = 3;
    pm->countHighestCombo = 7;
    // SaveData takes the running counters from PlayManager and leaves them as they are, so a
    // second call adds the same game again. Whoever calls it must do so once per game and start
    // the next game with fresh counters.
    GameData::SaveData();
    GameData::SaveData();
    EXPECT_EQ(GameData::CountPlay(), 2);
    EXPECT_EQ(GameData::CountBreakBricks(), 180);
    EXPECT_EQ(GameData::CountAllClear(), 4);
    EXPECT_EQ(GameData::CountLuckyBonus(), 6);
    EXPECT_EQ(GameData::CountHighestCombo(), 7);
    EXPECT_EQ(pm->countBreakeBrick, 40);
    // The combo goes 7, 4, 9: the lower value must leave the stored 7 alone, and the higher one
    // must replace it.
    pm->countHighestCombo = 4;
    GameData::SaveData();
    EXPECT_EQ(GameData::CountHighestCombo(), 7);
    pm->countHighestCombo = 9;
    GameData::SaveData();
    EXPECT_EQ(GameData::CountHighestCombo(), 9);
}

// Lines of the log that name `key`.
int LogLinesNaming(const std::string& key) {
    int n = 0;
    // The key is searched with its quotes, so a longer key that merely contains this name is not
    // counted.
    for (const auto& e : engine::Log::Entries())
        n += e.text.find("\"" + key + "\"") != std::string::npos ? 1 : 0;
    return n;
}

// Each row stores a raw number, reads it through its getter and expects the nearest end of that
// key's range, or the first entry for an index. The range belongs to the key: 9'999 for turns, 927
// for the level, and notsendcoin may go down to -999'999'999.
TEST_F(RecordTest, StoredNumbersAtTheirLimitsReadWithinTheirRangesAndLogOnce) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int reads;
    } cases[] = {
        {"Coin", kMax, [] { return GameData::Coin(); }, 999'999'999},
        {"Coin", -kMax, [] { return GameData::Coin(); }, 0},
        {"Gem", kMax, [] { return GameData::Gem(); }, 999'999'999},
        {"Gem", -kMax, [] { return GameData::Gem(); }, 0},
        {"Save_Score", kMax, [] { return GameData::Save_Score(); }, 999'999'999},
        {"Save_Turn", kMax, [] { return GameData::Save_Turn(); }, 9'999},
        {"Save_Turn", -1, [] { return GameData::Turn(); }, 0},
        {"BestScore", -5, [] { return GameData::BestScore(); }, 0},
        {"BestTurn", kMax, [] { return GameData::BestTurn(); }, 9'999},
        {"PlayerLevel", 0, [] { return GameData::PlayerLevel(); }, 1},
        {"PlayerLevel", kMax, [] { return GameData::PlayerLevel(); }, 927},
        {"BgmCount", kMax, [] { return GameData::BgmCount(); }, 9},
        {"BgmCount", -3, [] { return GameData::BgmCount(); }, 0},
        {"Watch", -kMax, [] { return GameData::Watch(); }, 0},
        {"watchNotsended", kMax, [] { return GameData::watchNotsended(); }, 999'999'999},
        {"notsendcoin", -kMax, [] { return GameData::notsendcoin(); }, -999'999'999},
        {"CountPlay", kMax, [] { return GameData::CountPlay(); }, 999'999'999},
        {"CountHighestCombo", -1, [] { return GameData::CountHighestCombo(); }, 0},
        // An index that names no skin reads as the first skin, not as the last one.
        {"SelectBallNum", 27, [] { return GameData::SelectBallNum(); }, 0},
        {"Select_Icon", -1, [] { return GameData::Select_Icon(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // Some keys come back in a later row with another bad value and must log again, so the
        // single line cannot mean once per key for the whole run. Clearing here ties the count to
        // this row alone.
        engine::Log::Clear();
        // Written straight to the store, because the GameData setters would bring the number into
        // range before the getter ever saw it.
        prefs->SetInt(c.key, c.stored);  // as another build or a hand-edited file left it
        for (int i = 0; i < 3; ++i) EXPECT_EQ(c.read(), c.reads);
        EXPECT_EQ(LogLinesNaming(c.key), 1) << "one line, however often it is read";
        EXPECT_TRUE(engine::Log::Contains(std::to_string(c.stored))) << "the line shows the value";
        // Removes the bad value before the next row. A leftover PlayerLevel, for instance, would
        // change the experience range checked below.
        prefs->DeleteKey(c.key);
    }
    // The experience bar at the top level is exact, and the range is the level's bar.
    prefs->SetInt("PlayerLevel", kMax);
    EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), 2146005927.f);
    // The upper limit of PlayerExp follows the stored level, so the level has to be set first:
    // level 2 gives 0 to 5002.
    prefs->SetInt("PlayerLevel", 2);
    // Every comparison with a NaN is false, so a NaN that came through the getter would fail both
    // checks instead of slipping past them.
    for (float stored : {-1.f, 1e30f, std::numeric_limits<float>::quiet_NaN()}) {
        prefs->SetFloat("PlayerExp", stored);
        EXPECT_GE(GameData::PlayerExp(), 0.f) << stored;
        EXPECT_LE(GameData::PlayerExp(), 5002.f) << stored;
    }
    for (float stored : {-0.5f, 7.f, std::numeric_limits<float>::infinity()}) {
        prefs->SetFloat("VolumeMusic", stored);
        EXPECT_GE(Data::VolumeMusic(), 0.f) << stored;
        EXPECT_LE(Data::VolumeMusic(), 1.f) << stored;
    }
    prefs->SetFloat("VolumeEffect", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Data::VolumeEffect(), 1.f) << "not a number reads as the default";
}

// Balances are changed by passing the old value and the difference to Add and storing its result.
// A plain int sum of 999'999'990 and the largest int would overflow, and 3 - 40 would leave a
// negative balance; Add gives 999'999'999 and 0.
TEST_F(RecordTest, BalancesAndTotalsStopAtTheTopInsteadOfWrapping) {
    GameData::Coin(999'999'990);
    GameData::Coin(GameData::kBalance.Add(GameData::Coin(), std::numeric_limits<int>::max()));
    EXPECT_EQ(GameData::Coin(), 999'999'999);
    GameData::Gem(3);
    GameData::Gem(GameData::kBalance.Add(GameData::Gem(), -40));
    EXPECT_EQ(GameData::Gem(), 0);
    // The starting value may itself be out of range, and the result still lands on the upper
    // limit.
    EXPECT_EQ(GameData::kScore.Add(std::numeric_limits<int>::max(), 1), 999'999'999);

    PlayManager* pm = PlayManager::Instance();
    ASSERT_NE(pm, nullptr);
    // The old total is planted out of range behind the getter's back, so SaveData has to cope with
    // it and with the 40 bricks on top.
    prefs->SetInt("CountBreakBricks", std::numeric_limits<int>::max());
    pm->countPlay = 1;
    pm->countBreakeBrick = 40;
    pm->countAllClear = pm->countLuckyBonus = pm->countHighestCombo = 0;
    GameData::SaveData();
    EXPECT_EQ(GameData::CountBreakBricks(), 999'999'999);
    EXPECT_EQ(prefs->GetInt("CountBreakBricks"), 999'999'999) << "the sum is stored in range";

    // A write outside the range is logged and stored brought in; an index that names nothing
    // is not stored at all.
    engine::Log::Clear();
    // Two kinds of range meet here. A level has a nearest valid value, so 0 becomes 1; a skin
    // index has none, so 99 is refused and the earlier 4 stays.
    GameData::PlayerLevel(0);
    EXPECT_EQ(prefs->GetInt("PlayerLevel", -1), 1);
    GameData::SelectBallNum(4);
    GameData::SelectBallNum(99);
    EXPECT_EQ(GameData::SelectBallNum(), 4);
    EXPECT_EQ(LogLinesNaming("PlayerLevel"), 1);
    EXPECT_EQ(LogLinesNaming("SelectBallNum"), 1);
}

TEST_F(RecordTest, OnlyAStoredOneReadsTrue) {
    struct Case {
        int stored;
        bool reads;
    } cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        PlayerPrefs::SetInt("ball 4", c.stored);
        EXPECT_EQ(BoolPrefs::GetBool("ball 4"), c.reads) << c.stored;
    }
    // The same key changes type from number to text, and reading it as a boolean gives false
    // rather than converting the text.
    PlayerPrefs::SetString("ball 4", "1");  // text is not the number 1
    EXPECT_FALSE(BoolPrefs::GetBool("ball 4"));
    EXPECT_FALSE(BoolPrefs::GetBool("never written"));
    BoolPrefs::SetBool("skinsended", true);
    // The default of -5 tells a stored number from a missing key: SetBool(false) must write a 0,
    // not delete the entry.
    EXPECT_EQ(PlayerPrefs::GetInt("skinsended", -5), 1);
    BoolPrefs::SetBool("skinsended", false);
    EXPECT_EQ(PlayerPrefs::GetInt("skinsended", -5), 0);
}

// A logged-in record on a real preferences file, with the secrets in whichever credential store
// this machine has: the Secret Service on a session bus, else memory for the run.
class LogoutTest : public RecordTest {
protected:
    // The file and the credential store must both be in place before the first setter runs, since
    // the setters write through whatever PlayerPrefs points to at that moment. Ordinary values go
    // to the file, password and token to the credential store.
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        std::string error;
        file = engine::PrefsStore::Open(folder / "prefs.sqlite", &error);
        ASSERT_NE(file, nullptr) << error;
        PlayerPrefs::SetStore(file.get());
        credentials = std::make_unique<engine::CredentialStore>(Profile());
        PlayerPrefs::SetCredentials(credentials.get());

        GameData::username("player-one");
        GameData::NickName("Ace");
        GameData::Coin(500);
        GameData::PlayerLevel(4);
        Data::VolumeMusic(0.3f);
        BoolPrefs::SetBool("ball 3", true);
        GameData::password(password);
        GameData::token(token);
    }
    // PlayerPrefs holds plain pointers, so they are turned away from this test's objects before
    // the members are destroyed, and the fixture's own store is put back. The secrets are removed
    // by hand because a keyring outlives the process. The null check covers a SetUp that stopped
    // early.
    void TearDown() override {
        PlayerPrefs::SetCredentials(nullptr);
        PlayerPrefs::SetStore(prefs.get());
        if (credentials) {
            credentials->Remove("password");
            credentials->Remove("token");
        }
    }
    // Names the set of secrets: another CredentialStore made with the same text finds the same
    // entries, which is how the tests play the next run.
    std::string Profile() const { return folder / "profile"; }

    // Members are destroyed in reverse order, so the folder, declared first, goes last, after the
    // database in it has been closed.
    TempFolder folder{"bricks-frame"};
    std::unique_ptr<engine::PrefsStore> file;
    std::unique_ptr<engine::CredentialStore> credentials;
    // The process id makes both secrets differ from run to run, so a match in the file or the log
    // comes from this run.
    const std::string password = "pw-" + std::to_string(::getpid()) + "-q7Lx!";
    const std::string token = "Bearer tk-" + std::to_string(::getpid()) + "-Zr4";
};

TEST_F(LogoutTest, ClearsEveryKeyAndBothSecretsWhichNeverReachTheFileOrTheLog) {
    EXPECT_EQ(GameData::password(), password);
    EXPECT_EQ(GameData::token(), token);
    // A search that finds nothing proves little by itself. Finding the user name first shows that
    // the bytes really hold the stored record.
    std::string bytes = folder.AllBytes();
    EXPECT_NE(bytes.find("player-one"), std::string::npos)
        << "the file check looks at the wrong file";
    EXPECT_EQ(bytes.find(password), std::string::npos);
    // Skips the seven characters of "Bearer ", so the secret part is found even if it was written
    // without its prefix.
    EXPECT_EQ(bytes.find(token.substr(7)), std::string::npos);

    GameData::DeleteAll();

    EXPECT_TRUE(file->All().empty());
    EXPECT_EQ(GameData::password(), "");
    EXPECT_EQ(GameData::token(), "");
    EXPECT_EQ(GameData::username(), "");
    EXPECT_EQ(GameData::Coin(), 0);
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1);
    EXPECT_FALSE(BoolPrefs::GetBool("ball 3"));
    // Runs after the logout, so the lines logged while storing, reading and deleting the secrets
    // are all covered.
    for (const auto& e : engine::Log::Entries()) {
        EXPECT_EQ(e.text.find(password), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(token.substr(7)), std::string::npos) << e.text;
    }
}

// With an in-memory store a new run would find nothing anyway, so this needs a session bus and is
// skipped without one.
TEST_F(LogoutTest, SecretsInTheSecretServiceAreGoneForTheNextRunToo) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || bus[0] == '\0')
        SKIP_WITHOUT_SERVICE(
            "DBUS_SESSION_BUS_ADDRESS is not set: run under tools/with-keyring.sh for a real "
            "Secret Service");
    ASSERT_TRUE(credentials->IsPersistent());
    // A fresh store has nothing in memory: what it reads comes from the service.
    EXPECT_EQ(engine::CredentialStore(Profile()).Get("password"), password);

    GameData::DeleteAll();

    // Made after DeleteAll with the same profile, so an empty answer means the entries are gone
    // from the service and not just from the first store's memory.
    engine::CredentialStore nextRun(Profile());
    EXPECT_EQ(nextRun.Get("password"), "");
    EXPECT_EQ(nextRun.Get("token"), "");
    EXPECT_EQ(folder.AllBytes().find(password), std::string::npos);
}

}  // namespace
