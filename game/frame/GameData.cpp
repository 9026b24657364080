#include "GameData.h"

#include <cstdint>

#include "BoolPrefs.h"
#include "CredentialStore.h"
#include "GameDataHooks.h"
#include "Log.h"
#include "PlayManager.h"
#include "PlayerPrefs.h"

using engine::PlayerPrefs;

#define INT_PROPERTY(Name, Key, Default)          \
    int GameData::Name() {                        \
        return PlayerPrefs::GetInt(Key, Default); \
    }                                             \
    void GameData::Name(int value) {              \
        PlayerPrefs::SetInt(Key, value);          \
    }
#define FLOAT_PROPERTY(Name, Key, Default)          \
    float GameData::Name() {                        \
        return PlayerPrefs::GetFloat(Key, Default); \
    }                                               \
    void GameData::Name(float value) {              \
        PlayerPrefs::SetFloat(Key, value);          \
    }
#define STRING_PROPERTY(Name, Key)                  \
    std::string GameData::Name() {                  \
        return PlayerPrefs::GetString(Key, "");     \
    }                                               \
    void GameData::Name(const std::string& value) { \
        PlayerPrefs::SetString(Key, value);         \
    }
#define BOOL_PROPERTY(Name, Key)        \
    bool GameData::Name() {             \
        return BoolPrefs::GetBool(Key); \
    }                                   \
    void GameData::Name(bool value) {   \
        BoolPrefs::SetBool(Key, value); \
    }

int GameData::Coin() {
    return PlayerPrefs::GetInt("Coin", 0);
}
void GameData::Coin(int value) {
    PlayerPrefs::SetInt("Coin", value);
    GameDataHooks::CoinChanged();
}
int GameData::Gem() {
    return PlayerPrefs::GetInt("Gem", 0);
}
void GameData::Gem(int value) {
    PlayerPrefs::SetInt("Gem", value);
    GameDataHooks::GemChanged();
}
INT_PROPERTY(BestScore, "BestScore", 0)
INT_PROPERTY(BestTurn, "BestTurn", 0)
// The last finished game and the game a resume starts from share one key each.
INT_PROPERTY(Score, "Save_Score", 0)
INT_PROPERTY(Save_Score, "Save_Score", 0)
INT_PROPERTY(Turn, "Save_Turn", 0)
INT_PROPERTY(Save_Turn, "Save_Turn", 0)
FLOAT_PROPERTY(PlayerExp, "PlayerExp", 0.f)
INT_PROPERTY(PlayerLevel, "PlayerLevel", 1)
INT_PROPERTY(SelectBallNum, "SelectBallNum", 0)
INT_PROPERTY(Select_Icon, "Select_Icon", 0)
INT_PROPERTY(BgmCount, "BgmCount", 0)
STRING_PROPERTY(NickName, "NickName")
STRING_PROPERTY(username, "username")
STRING_PROPERTY(havebreak, "havebreak")
INT_PROPERTY(Watch, "Watch", 0)
INT_PROPERTY(watchNotsended, "watchNotsended", 0)
INT_PROPERTY(notsendcoin, "notsendcoin", 0)
INT_PROPERTY(notsendgem, "notsendgem", 0)
BOOL_PROPERTY(highscorenotsend, "highscorenotsend")
STRING_PROPERTY(Getskin, "Getskin")
STRING_PROPERTY(Getskinnotsended, "Getskinnotsended")
BOOL_PROPERTY(skinsended, "skinsended")
INT_PROPERTY(CountPlay, "CountPlay", 0)
INT_PROPERTY(CountBreakBricks, "CountBreakBricks", 0)
INT_PROPERTY(CountAllClear, "CountAllClear", 0)
INT_PROPERTY(CountLuckyBonus, "CountLuckyBonus", 0)
INT_PROPERTY(CountHighestCombo, "CountHighestCombo", 0)

// The two secrets live in the credential store, never in the preferences file.
#define SECRET_PROPERTY(Name, Key)                                    \
    std::string GameData::Name() {                                    \
        auto* c = PlayerPrefs::Credentials();                         \
        return c ? c->Get(Key) : std::string();                       \
    }                                                                 \
    void GameData::Name(const std::string& value) {                   \
        if (auto* c = PlayerPrefs::Credentials()) c->Set(Key, value); \
    }
SECRET_PROPERTY(password, "password")
SECRET_PROPERTY(token, "token")

float GameData::PlayerMaxExp() {
    // Worked out in wrapping 32-bit arithmetic, as the stored record always has been.
    uint32_t l = static_cast<uint32_t>(PlayerLevel());
    uint32_t v = l + 500u * l * (5u * l - 5u);
    return static_cast<float>(static_cast<int32_t>(v));
}

void GameData::SaveData() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    CountPlay(CountPlay() + pm->countPlay);
    CountBreakBricks(CountBreakBricks() + pm->countBreakeBrick);
    CountAllClear(CountAllClear() + pm->countAllClear);
    CountLuckyBonus(CountLuckyBonus() + pm->countLuckyBonus);
    CountHighestCombo(CountHighestCombo() + pm->countHighestCombo);
}

void GameData::DeleteAll() {
    PlayerPrefs::DeleteAll();
    if (auto* c = PlayerPrefs::Credentials()) {
        c->Remove("password");
        c->Remove("token");
    }
}
