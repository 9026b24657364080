// The stored player record: defaults, the shared keys, the statistics totals, booleans, and
// logout with the secrets that must never reach the preferences file or the log.
#include <unistd.h>

#include <cstdint>

#include "BoolPrefs.h"
#include "CredentialStore.h"
#include "Data.h"
#include "FrameFixture.h"
#include "GameData.h"

using engine::PlayerPrefs;

namespace {

class RecordTest : public FrameFixture {};

TEST_F(RecordTest, AFreshStoreReadsTheDefaults) {
    EXPECT_EQ(GameData::PlayerLevel(), 1);
    EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), 1);
    EXPECT_EQ(GameData::username(), "");
    EXPECT_FLOAT_EQ(Data::VolumeEffect(), 1);
    EXPECT_FLOAT_EQ(Data::VolumeMusic(), 1);
    // The per-skin keys have no property: their owners read them with these defaults.
    for (int skin : {0, 1, 13, 26}) {
        std::string ads = "ball ads " + std::to_string(skin);
        EXPECT_FALSE(PlayerPrefs::HasKey(ads));
        EXPECT_EQ(PlayerPrefs::GetInt(ads, 3), 3) << ads;
        EXPECT_FALSE(BoolPrefs::GetBool("ball " + std::to_string(skin)));
    }
    // Reading wrote nothing.
    EXPECT_TRUE(prefs->All().empty());
}

TEST_F(RecordTest, ExperienceToFinishALevelGrowsWithTheSquareOfTheLevel) {
    struct Case {
        int level;
        float maxExp;
    } cases[] = {
        {1, 1},
        {2, 5002},
        {3, 15003},
        {10, 225010},
        // Past about level 927 the 32-bit sum wraps, as the stored formula always has.
        {1000, static_cast<float>(static_cast<int32_t>(2497501000u))},
    };
    for (const Case& c : cases) {
        GameData::PlayerLevel(c.level);
        EXPECT_FLOAT_EQ(GameData::PlayerMaxExp(), c.maxExp) << "level " << c.level;
    }
}

TEST_F(RecordTest, LastGameAndSavedGameShareOneKeyEach) {
    GameData::Turn(7);
    EXPECT_EQ(GameData::Save_Turn(), 7);
    GameData::Save_Turn(9);
    EXPECT_EQ(GameData::Turn(), 9);
    GameData::Score(1200);
    EXPECT_EQ(GameData::Save_Score(), 1200);
    GameData::Save_Score(600);
    EXPECT_EQ(GameData::Score(), 600);
    std::vector<std::string> keys;
    for (const auto& e : prefs->All()) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Save_Score", "Save_Turn"}));
}

TEST_F(RecordTest, SaveDataAddsTheCountersEachTimeWithoutResettingThem) {
    PlayManager* pm = PlayManager::Instance();
    ASSERT_NE(pm, nullptr);
    GameData::CountBreakBricks(100);
    pm->countPlay = 1;
    pm->countBreakeBrick = 40;
    pm->countAllClear = 2;
    pm->countLuckyBonus = 3;
    pm->countHighestCombo = 7;
    GameData::SaveData();
    GameData::SaveData();
    EXPECT_EQ(GameData::CountPlay(), 2);
    EXPECT_EQ(GameData::CountBreakBricks(), 180);
    EXPECT_EQ(GameData::CountAllClear(), 4);
    EXPECT_EQ(GameData::CountLuckyBonus(), 6);
    EXPECT_EQ(GameData::CountHighestCombo(), 14);
    EXPECT_EQ(pm->countBreakeBrick, 40);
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
    PlayerPrefs::SetString("ball 4", "1");  // text is not the number 1
    EXPECT_FALSE(BoolPrefs::GetBool("ball 4"));
    EXPECT_FALSE(BoolPrefs::GetBool("never written"));
    BoolPrefs::SetBool("skinsended", true);
    EXPECT_EQ(PlayerPrefs::GetInt("skinsended", -5), 1);
    BoolPrefs::SetBool("skinsended", false);
    EXPECT_EQ(PlayerPrefs::GetInt("skinsended", -5), 0);
}

// A logged-in record on a real preferences file, with the secrets in whichever credential store
// this machine has: the Secret Service on a session bus, else memory for the run.
class LogoutTest : public RecordTest {
protected:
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
    void TearDown() override {
        PlayerPrefs::SetCredentials(nullptr);
        PlayerPrefs::SetStore(prefs.get());
        if (credentials) {
            credentials->Remove("password");
            credentials->Remove("token");
        }
    }
    std::string Profile() const { return folder / "profile"; }

    TempDir folder;
    std::unique_ptr<engine::PrefsStore> file;
    std::unique_ptr<engine::CredentialStore> credentials;
    const std::string password = "pw-" + std::to_string(::getpid()) + "-q7Lx!";
    const std::string token = "Bearer tk-" + std::to_string(::getpid()) + "-Zr4";
};

TEST_F(LogoutTest, ClearsEveryKeyAndBothSecretsWhichNeverReachTheFileOrTheLog) {
    EXPECT_EQ(GameData::password(), password);
    EXPECT_EQ(GameData::token(), token);
    std::string bytes = folder.AllBytes();
    EXPECT_NE(bytes.find("player-one"), std::string::npos)
        << "the file check looks at the wrong file";
    EXPECT_EQ(bytes.find(password), std::string::npos);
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
    for (const auto& e : engine::Log::Entries()) {
        EXPECT_EQ(e.text.find(password), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find(token.substr(7)), std::string::npos) << e.text;
    }
}

TEST_F(LogoutTest, SecretsInTheSecretServiceAreGoneForTheNextRunToo) {
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (bus == nullptr || bus[0] == '\0')
        GTEST_SKIP() << "DBUS_SESSION_BUS_ADDRESS is not set: run under tools/with-keyring.sh for "
                        "a real Secret Service";
    ASSERT_TRUE(credentials->IsPersistent());
    // A fresh store has nothing in memory: what it reads comes from the service.
    EXPECT_EQ(engine::CredentialStore(Profile()).Get("password"), password);

    GameData::DeleteAll();

    engine::CredentialStore nextRun(Profile());
    EXPECT_EQ(nextRun.Get("password"), "");
    EXPECT_EQ(nextRun.Get("token"), "");
    EXPECT_EQ(folder.AllBytes().find(password), std::string::npos);
}

}  // namespace
