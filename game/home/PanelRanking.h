#pragma once
// The leaderboard panel: the ten best players the server reports, the player's own row and the
// days and hours left in the week (UTC). It asks the server each time it shows and, once a list
// has come this home visit, fills the rows from the last one at once while a new one loads.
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

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::Text> timer;
    engine::Ref<RankingList> myRankingList;
    engine::Ref<engine::GameObject> content;
    std::vector<engine::Ref<RankingList>> rankingLists;
    std::vector<RankingData> rankingDatas;
    // Holds the overlay's group (canvasGroupLoading) and its spinner (loading).
    engine::Ref<LoadingAnim> loadingAnim;
    bool isRankingDataLoad = false;

private:
    engine::Routine Fill();
    engine::Routine Request();
};
