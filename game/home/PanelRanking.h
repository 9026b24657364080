#pragma once
// The leaderboard panel: the ten best players the server reports, the player's own row and the
// days and hours left in the week (UTC). It asks the server each time it shows and, once a list
// has come this home visit, fills the rows from the last one at once while a new one loads. A
// guest asks nothing and is told to log in; a request that fails or finds nobody ends the
// loading with a notice.
#include <ctime>
#include <string>
#include <vector>

#include "GameObject.h"
#include "LoadingAnim.h"
#include "PanelBase.h"
#include "RankingData.h"
#include "RankingList.h"
#include "Ref.h"
#include "Routine.h"
#include "Text.h"

class PanelRanking : public PanelBase {
public:
    // Hidden at once, rows hidden, and the countdown written from the clock.
    void UIReset() override;
    // The panel's object comes on when the home screen has faded out: that is its showing.
    void OnEnable() override;
    void ShowRanking();
    // A new request, the rows left as they are.
    void GetData();
    void Loading(bool shown);

    // "<d>d and <h>Hour": d = 7 - the weekday (Sunday 0), h = 24 - the hour, both in UTC.
    static std::string Countdown(std::time_t now);
    // The own row's name: the board's spelling when the player is on it under any case of the
    // device's nickname, so that one player never shows under two spellings.
    static std::string OwnName(const std::string& nickname, const std::vector<RankingData>& board);

    static constexpr const char* kLogInNotice = "Log in to join the weekly ranking";
    static constexpr const char* kFailedNotice = "The ranking could not be loaded";
    static constexpr const char* kEmptyNotice = "No scores yet this week";

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::Text> timer;
    engine::Ref<RankingList> myRankingList;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<RankingList>> rankingLists;
    std::vector<RankingData> rankingDatas;
    // Holds the overlay's group (canvasGroupLoading) and its spinner (loading).
    engine::Ref<LoadingAnim> loadingAnim;
    // Shown in place of the rows when there are none to show, and why.
    engine::Ref<engine::Text> textNotice;
    bool isRankingDataLoad = false;

private:
    void Notice(const char* text);
    // The latest request was answered or failed, and what to say should nothing be held.
    void Ended(const char* notice);
    bool requestEnded = false;
    const char* endNotice = nullptr;
    engine::Routine Fill();
    engine::Routine Request();
};
