#include "Game.h"

#include <nlohmann/json.hpp>

#include "ADManager.h"
#include "AdsStandIn.h"
#include "AutoPlay.h"
#include "CommonUI.h"
#include "CtrGame.h"
#include "Engine.h"
#include "FrameScenes.h"
#include "FrameTemplates.h"
#include "GameManager.h"
#include "GameSettings.h"
#include "HomeScene.h"
#include "HttpClient.h"
#include "Input.h"
#include "LinkOpener.h"
#include "Log.h"
#include "NetModule.h"
#include "PhysicsWorld.h"
#include "PlayField.h"
#include "PlayManager.h"
#include "PlayScene.h"
#include "RecordDump.h"
#include "ResultScene.h"
#include "ScreenFit.h"
#include "SoundManager.h"
#include "TweenManager.h"
#include "UiModule.h"
#include "WalletTemplate.h"

namespace {
// Every request of the run: method, address, the names of its form fields and how it ended. The
// client's log holds no header or field value, so no password or token can reach the dump.
nlohmann::json RequestsDump() {
    nlohmann::json out = nlohmann::json::array();
    engine::HttpClient* http = engine::HttpClient::Current();
    if (!http) return out;
    for (const engine::HttpRecord& r : http->Records()) {
        nlohmann::json e = {{"method", r.method}, {"url", r.url}, {"fields", r.fieldNames}};
        if (!r.done)
            e["pending"] = true;
        else if (!r.error.empty())
            e["error"] = r.error;
        else
            e["status"] = r.status;
        out.push_back(std::move(e));
    }
    return out;
}
}  // namespace

void Game::Register() {
    PlayField::DefineLayers();
    FrameScenes::Register();
    FrameTemplates::Register();
    PlayScene::Register();
    WalletTemplate::Register();
    HomeScene::Register();
    ResultScene::Register();
    // Every screen is laid out for a portrait phone, from 9 x 19.5 to 9 x 16: the shapes the play
    // camera's size table fits. A window of any other shape shows the nearest of them, with bars.
    engine::ScreenFit::SetAspectRange(1080.f / 2340.f, 1080.f / 1920.f);
}

void Game::InstallModules(engine::Engine& engine) {
    engine::InputModule::Install(engine);
    engine::UiModule::Install(engine);
    engine::PhysicsModule::Install(engine);
    engine::TweenManager::Install(engine);
    engine::NetModule::Install(engine, GameSettings::Get().Http());
    if (PlayScene::autoplay) AutoPlay::Install(engine);
}

void Game::ResetServices() {
    PlayManager::ResetForNewRun();
    GameManager::ResetForNewRun();
    SoundManager::ResetForNewRun();
    ADManager::ResetForNewRun();
    engine::AdsStandIn::Get().Reset();
    CommonUI::ToastLog().clear();
    engine::LinkOpener::Reset();
    CtrGame::ResetGameOverCount();
}

bool Game::GameOverSeen() {
    return CtrGame::GameOverCount() > 0;
}

engine::DriverHooks Game::Hooks() {
    engine::DriverHooks h;
    h.loadScene = [](const std::string& scene) {
        if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(scene);
    };
    h.createService = [](const std::string& type) {
        if (type == "PlayManager") return PlayManager::Instance() != nullptr;
        if (type == "SoundManager") return SoundManager::Instance() != nullptr;
        if (type == "GameManager") return GameManager::Instance() != nullptr;
        if (type == "ADManager") return ADManager::Instance() != nullptr;
        return false;
    };
    h.extendDump = [](nlohmann::json& dump) {
        dump["toasts"] = CommonUI::ToastLog();
        dump["record"] = RecordDump::Make();
        dump["requests"] = RequestsDump();
        nlohmann::json ads = nlohmann::json::array();
        for (const auto& r : engine::AdsStandIn::Get().Requests())
            ads.push_back({{"kind", r.kind}, {"network", r.network}, {"outcome", r.outcome}});
        dump["ads"] = std::move(ads);
        dump["links"] = engine::LinkOpener::Opened();
    };
    h.busy = [] {
        engine::HttpClient* http = engine::HttpClient::Current();
        return http && http->InFlight() > 0;
    };
    return h;
}
