/*
 * Reads and writes the player's record straight through to the stores, with a key and a range for
 * each number. Most properties come from macros; Coin and Gem are written out because their
 * setters also tell GameDataHooks. AddCoin and AddGem go through those setters and then write the
 * ledger. The experience range depends on the stored level, which ties those two values together.
 */
#include "GameData.h"

#include <cstdint>

#include "BoolPrefs.h"
#include "CredentialStore.h"
#include "GameDataHooks.h"
#include "Log.h"
#include "PlayManager.h"
#include "PlayerPrefs.h"
#include "WalletLedger.h"

using engine::PlayerPrefs;

// Makes the getter and setter as a pair, so both use one key and one range. Default matters to the
// getter alone, for a key with nothing stored.
#define INT_PROPERTY(Name, Key, Default, Range)          \
    int GameData::Name() {                               \
        return PlayerPrefs::GetInt(Key, Default, Range); \
    }                                                    \
    void GameData::Name(int value) {                     \
        PlayerPrefs::SetInt(Key, value, Range);          \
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
    return PlayerPrefs::GetInt("Coin", 0, kBalance);
}
void GameData::Coin(int value) {
    PlayerPrefs::SetInt("Coin", value, kBalance);
    GameDataHooks::CoinChanged();
}
int GameData::Gem() {
    return PlayerPrefs::GetInt("Gem", 0, kBalance);
}
void GameData::Gem(int value) {
    PlayerPrefs::SetInt("Gem", value, kBalance);
    GameDataHooks::GemChanged();
}
// Coins at 999,999,990 with a change of 50 stop at 999,999,999, yet the ledger gets 50. The setter
// runs first, so CoinChanged is called before the ledger entry is written.
void GameData::AddCoin(int change, const std::string& cause) {
    // The ledger has the change the player made, also where the balance stops at its ends: that
    // is the change the server is told of.
    Coin(kBalance.Add(Coin(), change));
    WalletLedger::Write("coin", change, cause);
}
void GameData::AddGem(int change, const std::string& cause) {
    Gem(kBalance.Add(Gem(), change));
    WalletLedger::Write("gem", change, cause);
}
// Every number here defaults to 0 except PlayerLevel, which starts at 1, the lowest level its
// range allows.
INT_PROPERTY(BestScore, "BestScore", 0, kScore)
INT_PROPERTY(BestTurn, "BestTurn", 0, kTurn)
// The last finished game and the game a resume starts from share one key each.
INT_PROPERTY(Score, "Save_Score", 0, kScore)
INT_PROPERTY(Save_Score, "Save_Score", 0, kScore)
INT_PROPERTY(Turn, "Save_Turn", 0, kTurn)
INT_PROPERTY(Save_Turn, "Save_Turn", 0, kTurn)
INT_PROPERTY(PlayerLevel, "PlayerLevel", 1, kLevel)
INT_PROPERTY(SelectBallNum, "SelectBallNum", 0, kBallSkin)
INT_PROPERTY(Select_Icon, "Select_Icon", 0, kIcon)
INT_PROPERTY(BgmCount, "BgmCount", 0, kBgm)
STRING_PROPERTY(NickName, "NickName")
STRING_PROPERTY(username, "username")
STRING_PROPERTY(havebreak, "havebreak")
INT_PROPERTY(Watch, "Watch", 0, kCount)
INT_PROPERTY(watchNotsended, "watchNotsended", 0, kCount)
INT_PROPERTY(notsendcoin, "notsendcoin", 0, kPending)
INT_PROPERTY(notsendgem, "notsendgem", 0, kPending)
BOOL_PROPERTY(highscorenotsend, "highscorenotsend")
STRING_PROPERTY(Getskin, "Getskin")
STRING_PROPERTY(Getskinnotsended, "Getskinnotsended")
BOOL_PROPERTY(skinsended, "skinsended")
INT_PROPERTY(CountPlay, "CountPlay", 0, kCount)
INT_PROPERTY(CountBreakBricks, "CountBreakBricks", 0, kCount)
INT_PROPERTY(CountAllClear, "CountAllClear", 0, kCount)
INT_PROPERTY(CountLuckyBonus, "CountLuckyBonus", 0, kCount)
INT_PROPERTY(CountHighestCombo, "CountHighestCombo", 0, kCount)
BOOL_PROPERTY(HintAimShown, "HintAimShown")
BOOL_PROPERTY(HintRocketShown, "HintRocketShown")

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

bool GameData::BallUnlock(int id) {
    // The key is "ball 5" for skin 5, apart from its "ball ads 5" counter; setting one leaves the
    // other as it was.
    return BoolPrefs::GetBool("ball " + std::to_string(id));
}
void GameData::BallUnlock(int id, bool value) {
    BoolPrefs::SetBool("ball " + std::to_string(id), value);
}
int GameData::BallAds(int id) {
    // A skin with nothing stored reads as 3, the full number of videos still to watch.
    return PlayerPrefs::GetInt("ball ads " + std::to_string(id), kAdsToWatch.max, kAdsToWatch);
}
void GameData::BallAds(int id, int value) {
    PlayerPrefs::SetInt("ball ads " + std::to_string(id), value, kAdsToWatch);
}
bool GameData::IconUnlock(int num) {
    return BoolPrefs::GetBool("Icon_Unlock" + std::to_string(num));
}
void GameData::IconUnlock(int num, bool value) {
    BoolPrefs::SetBool("Icon_Unlock" + std::to_string(num), value);
}

// The upper end is worked out from the level stored at that moment. At level 1 it is 1 and at
// level 2 it is 5,002, so on a level-up store the new level before experience that only fits the
// new bar.
float GameData::PlayerExp() {
    return PlayerPrefs::GetFloat("PlayerExp", 0.f, {0.f, PlayerMaxExp()});
}
void GameData::PlayerExp(float value) {
    PlayerPrefs::SetFloat("PlayerExp", value, {0.f, PlayerMaxExp()});
}

float GameData::PlayerMaxExp() {
    // The level's range keeps the 32-bit sum from wrapping.
    int64_t l = PlayerLevel();
    // Level 2 gives 2 + 500 * 2 * 5 = 5,002. Level 927 gives 2,146,005,927, just under the 32-bit
    // limit of 2,147,483,647; level 928 would pass it.
    return static_cast<float>(l + 500 * l * (5 * l - 5));
}

// Does nothing without a PlayManager. The game's counters are not reset here, so a second call for
// the same game would add them again.
void GameData::SaveData() {
    PlayManager* pm = PlayManager::Instance();
    if (!pm) return;
    CountPlay(kCount.Add(CountPlay(), pm->countPlay));
    CountBreakBricks(kCount.Add(CountBreakBricks(), pm->countBreakeBrick));
    CountAllClear(kCount.Add(CountAllClear(), pm->countAllClear));
    CountLuckyBonus(kCount.Add(CountLuckyBonus(), pm->countLuckyBonus));
    // The best combo of any game, not a sum: a game's own best only replaces a lower one.
    if (pm->countHighestCombo > CountHighestCombo()) CountHighestCombo(pm->countHighestCombo);
}

// The secrets are outside the preferences, so they are removed by key, and the keys must match
// those of the SECRET_PROPERTY lines. Without a credential store only the preferences are cleared.
void GameData::DeleteAll() {
    PlayerPrefs::DeleteAll();
    if (auto* c = PlayerPrefs::Credentials()) {
        c->Remove("password");
        c->Remove("token");
    }
}
