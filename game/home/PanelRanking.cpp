#include "PanelRanking.h"

#include "GameData.h"
#include "HttpClient.h"
#include "Log.h"
#include "Sync.h"
#include "Tweens.h"
#include "WireFormat.h"

using namespace engine;

std::string PanelRanking::Countdown(std::time_t now) {
    std::tm utc{};
    gmtime_r(&now, &utc);
    return std::to_string(7 - utc.tm_wday) + "d and " + std::to_string(24 - utc.tm_hour) + "Hour";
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
    Loading(true);
    if (GameObject* c = content.Get()) c->SetActive(false);
    StartCoroutine(Fill());
}

void PanelRanking::GetData() {
    StartCoroutine(Request());
}

void PanelRanking::Loading(bool shown) {
    if (LoadingAnim* anim = loadingAnim.Get()) anim->SetLoading(shown);
}

Routine PanelRanking::Fill() {
    StartCoroutine(Request());
    while (!isRankingDataLoad) co_await NextFrame();
    if (RankingList* mine = myRankingList.Get())
        mine->SetList(GameData::NickName(), GameData::BestScore());
    for (size_t i = 0; i < rankingDatas.size() && i < rankingLists.size(); ++i)
        if (RankingList* row = rankingLists[i].Get())
            row->SetList(rankingDatas[i].fullname, rankingDatas[i].score);
    co_await NextFrame();
    if (GameObject* c = content.Get()) c->SetActive(true);
    Loading(false);
}

Routine PanelRanking::Request() {
    // Nobody logged in has no place on the board: the overlay spins until the panel closes.
    if (GameData::NickName().empty()) co_return;
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Warning("PanelRanking: no HTTP client for the top ten");
        co_return;
    }
    // The reply outlives the routine: it lands in the held list whenever it comes.
    Ref<PanelRanking> self = this;
    auto failed = [](const std::string& description) {
        Log::Warning("PanelRanking: " + description);
        Sync::Toast(description);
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
            if (!panel->rankingDatas.empty()) panel->isRankingDataLoad = true;
        },
        [failed](const std::string& message) { failed("RequestFailed: " + message); });
    co_await NextFrame();
}

void PanelRanking::Fields(FieldVisitor& v) {
    PanelBase::Fields(v);
    v.Field("isRankingDataLoad", isRankingDataLoad);
    v.Count("rankingDatas", rankingDatas.size());
}
