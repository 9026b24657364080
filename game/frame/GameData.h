#pragma once
// The player's stored record: one property per stored value, each read from and written to the
// preferences store at the moment it is used. Nothing is cached. The password and the token live
// in the credential store, never in the preferences file.
#include <string>

class GameData {
public:
#define BRICKS_INT_PROPERTY(Name) \
    static int Name();            \
    static void Name(int value);
#define BRICKS_FLOAT_PROPERTY(Name) \
    static float Name();            \
    static void Name(float value);
#define BRICKS_STRING_PROPERTY(Name) \
    static std::string Name();       \
    static void Name(const std::string& value);
#define BRICKS_BOOL_PROPERTY(Name) \
    static bool Name();            \
    static void Name(bool value);

    BRICKS_INT_PROPERTY(Coin)
    BRICKS_INT_PROPERTY(Gem)
    BRICKS_INT_PROPERTY(BestScore)
    BRICKS_INT_PROPERTY(BestTurn)
    BRICKS_INT_PROPERTY(Score)
    BRICKS_INT_PROPERTY(Save_Score)
    BRICKS_INT_PROPERTY(Turn)
    BRICKS_INT_PROPERTY(Save_Turn)
    BRICKS_FLOAT_PROPERTY(PlayerExp)
    BRICKS_INT_PROPERTY(PlayerLevel)
    BRICKS_INT_PROPERTY(SelectBallNum)
    BRICKS_INT_PROPERTY(Select_Icon)
    BRICKS_INT_PROPERTY(BgmCount)
    BRICKS_STRING_PROPERTY(NickName)
    BRICKS_STRING_PROPERTY(username)
    BRICKS_STRING_PROPERTY(password)
    BRICKS_STRING_PROPERTY(token)
    BRICKS_STRING_PROPERTY(havebreak)
    BRICKS_INT_PROPERTY(Watch)
    BRICKS_INT_PROPERTY(watchNotsended)
    BRICKS_INT_PROPERTY(notsendcoin)
    BRICKS_INT_PROPERTY(notsendgem)
    BRICKS_BOOL_PROPERTY(highscorenotsend)
    BRICKS_STRING_PROPERTY(Getskin)
    BRICKS_STRING_PROPERTY(Getskinnotsended)
    BRICKS_BOOL_PROPERTY(skinsended)
    BRICKS_INT_PROPERTY(CountPlay)
    BRICKS_INT_PROPERTY(CountBreakBricks)
    BRICKS_INT_PROPERTY(CountAllClear)
    BRICKS_INT_PROPERTY(CountLuckyBonus)
    BRICKS_INT_PROPERTY(CountHighestCombo)
#undef BRICKS_INT_PROPERTY
#undef BRICKS_FLOAT_PROPERTY
#undef BRICKS_STRING_PROPERTY
#undef BRICKS_BOOL_PROPERTY

    // Experience needed to finish the current level: L + 500 L (5 L - 5) in 32-bit integers.
    static float PlayerMaxExp();
    // Adds the finished game's five counters to the stored totals.
    static void SaveData();
    // Logout: every stored value and both secrets go.
    static void DeleteAll();
};
