#include "Game.h"

#include <nlohmann/json.hpp>

#include "ADManager.h"
#include "CommonUI.h"
#include "Engine.h"
#include "FrameScenes.h"
#include "FrameTemplates.h"
#include "GameManager.h"
#include "HomeScene.h"
#include "Input.h"
#include "LinkOpener.h"
#include "Log.h"
#include "PhysicsWorld.h"
#include "PlayField.h"
#include "PlayManager.h"
#include "PlayScene.h"
#include "RecordDump.h"
#include "ResultScene.h"
#include "SoundManager.h"
#include "TweenManager.h"
#include "UiModule.h"
#include "WalletTemplate.h"

void Game::Register() {
    PlayField::DefineLayers();
    FrameScenes::Register();
    FrameTemplates::Register();
    PlayScene::Register();
    WalletTemplate::Register();
    HomeScene::Register();
    ResultScene::Register();
}

void Game::InstallModules(engine::Engine& engine) {
    engine::InputModule::Install(engine);
    engine::UiModule::Install(engine);
    engine::PhysicsModule::Install(engine);
    engine::TweenManager::Install(engine);
}

void Game::ResetServices() {
    PlayManager::ResetForNewRun();
    GameManager::ResetForNewRun();
    SoundManager::ResetForNewRun();
    ADManager::ResetForNewRun();
    CommonUI::ToastLog().clear();
    engine::LinkOpener::Reset();
}

bool Game::GameOverSeen() {
    for (const auto& e : engine::Log::Entries())
        if (e.text == "GameOver") return true;
    return false;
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
        dump["links"] = engine::LinkOpener::Opened();
    };
    return h;
}
