/*
 * Shows the top-ten board by splitting the work between two coroutines. Fill starts Request and
 * then waits frame by frame until a list is held or the request has ended; the reply callback
 * stores the entries and sets the flags that Fill watches. A later showing starts from the held
 * list, and a reply that comes after the rows are filled is kept for the next one. When no list is
 * held, the notice left by Ended takes the place of the rows.
 */
#include "PanelRanking.h"

#include "GameData.h"
#include "HttpClient.h"
#include "Log.h"
#include "Sync.h"
#include "Tweens.h"
#include "WireFormat.h"

using namespace engine;

// Minutes are ignored, so the hours run from 24 down to 1; the days run from 7 on Sunday to 1 on
// Saturday.
std::string PanelRanking::Countdown(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    return std::to_string(7 - utc.tm_wday) + "d and " + std::to_string(24 - utc.tm_hour) + "Hour";
}

// Only A to Z are folded: "MIKA" finds "Mika" on the board and returns "Mika", while other letters
// must match exactly. The first match wins, and an empty nickname is returned as it is.
std::string PanelRanking::OwnName(const std::string& nickname,
                                  const std::vector<RankingData>& board) {
    auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    std::string mine = lower(nickname);
    for (const RankingData& e : board)
        if (!mine.empty() && lower(e.fullname) == mine) return e.fullname;
    return nickname;
}

// Null hides the notice and leaves its old text in place; any other value shows it.
void PanelRanking::Notice(const char* text) {
    Text* t = textNotice.Get();
    if (!t) return;
    t->gameObject->SetActive(text != nullptr);
    if (text) t->text = text;
}

void PanelRanking::UIReset() {
    PanelBase::UIReset();
    if (GameObject* c = content.Get()) c->SetActive(false);
    if (Text* t = timer.Get()) t->text = Countdown(std::time(nullptr));
}

void PanelRanking::OnEnable() {
    ShowRanking();
}

void PanelRanking::ShowRanking() {
    if (GameObject* c = content.Get()) c->SetActive(false);
    Notice(nullptr);
    if (GameData::username().empty()) {
        // Only accounts are ranked: a guest is told so instead of waiting on a refusal.
        Loading(false);
        if (RankingList* mine = myRankingList.Get())
            mine->SetList(GameData::NickName(), GameData::BestScore());
        Notice(kLogInNotice);
        return;
    }
    Loading(true);
    StartCoroutine(Fill());
}

void PanelRanking::GetData() {
    StartCoroutine(Request());
}

void PanelRanking::Loading(bool shown) {
    if (LoadingAnim* anim = loadingAnim.Get()) anim->SetLoading(shown);
}

Routine PanelRanking::Fill() {
    // Cleared before the new request starts: a true value left by the last one would end the wait
    // below at once.
    requestEnded = false;
    endNotice = nullptr;
    StartCoroutine(Request());
    while (!isRankingDataLoad && !requestEnded) co_await NextFrame();
    if (RankingList* mine = myRankingList.Get())
        mine->SetList(OwnName(GameData::NickName(), rankingDatas), GameData::BestScore());
    if (!isRankingDataLoad) {
        // Nothing held to show: the loading ends with the reason rather than spinning on.
        Loading(false);
        Notice(endNotice ? endNotice : kFailedNotice);
        co_return;
    }
    // Stops at the shorter of the two lists: 6 entries for 10 rows reach rows 0 to 5.
    for (size_t i = 0; i < rankingDatas.size() && i < rankingLists.size(); ++i)
        if (RankingList* row = rankingLists[i].Get())
            row->SetList(rankingDatas[i].fullname, rankingDatas[i].score);
    co_await NextFrame();
    if (GameObject* c = content.Get()) c->SetActive(true);
    Loading(false);
}

Routine PanelRanking::Request() {
    // Nobody logged in has no place on the board.
    if (GameData::NickName().empty() || GameData::username().empty()) {
        // Each early exit has to call Ended; without it, and with no list held, Fill would wait on
        // frame after frame.
        Ended(kLogInNotice);
        co_return;
    }
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Warning("PanelRanking: no HTTP client for the top ten");
        Ended(kFailedNotice);
        co_return;
    }
    // The reply outlives the routine: it lands in the held list whenever it comes.
    Ref<PanelRanking> self = this;
    // The log line and the toast come even when the panel is gone; only the flags need it alive.
    auto failed = [self](const std::string& description) {
        Log::Warning("PanelRanking: " + description);
        Sync::Toast(description);
        if (PanelRanking* panel = self.Get()) panel->Ended(kFailedNotice);
    };
    http->Send(
        WireFormat::TopTen(GameData::token()),
        [self, failed](const std::string& text) {
            std::vector<RankingData> entries;
            std::string error;
            if (!WireFormat::ReadTopTen(text, &entries, &error)) {
                failed("ReplyUnreadable: " + error);
                return;
            }
            PanelRanking* panel = self.Get();
            if (!panel) return;
            for (const RankingData& e : entries)
                Log::Info("PanelRanking: score " + std::to_string(e.score));
            panel->rankingDatas = std::move(entries);
            // An empty reply leaves the flag as it was, so when no list has come yet Fill ends
            // with a notice instead of blank rows.
            if (!panel->rankingDatas.empty()) panel->isRankingDataLoad = true;
            // Passed even when entries came: Fill reads the notice only while no list is held.
            panel->Ended(kEmptyNotice);
        },
        [failed](const std::string& message) { failed("RequestFailed: " + message); });
    // Waits a single frame, not for the reply; the callbacks above report that through Ended.
    co_await NextFrame();
}

void PanelRanking::Ended(const char* notice) {
    requestEnded = true;
    endNotice = notice;
}

void PanelRanking::Fields(FieldVisitor& v) {
    PanelBase::Fields(v);
    v.Field("isRankingDataLoad", isRankingDataLoad);
    v.Field("requestEnded", requestEnded);
    v.Count("rankingDatas", rankingDatas.size());
}
