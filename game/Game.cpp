#include "Game.h"

#include <nlohmann/json.hpp>

#include "AutoPlay.h"
#include "CommonUI.h"
#include "Engine.h"
#include "FrameScenes.h"
#include "FrameTemplates.h"
#include "GameManager.h"
#include "Input.h"
#include "Log.h"
#include "PhysicsWorld.h"
#include "PlayField.h"
#include "PlayManager.h"
#include "PlayScene.h"
#include "RecordDump.h"
#include "ScreenFit.h"
#include "SoundManager.h"
#include "TweenManager.h"
#include "UiModule.h"

void Game::Register() {
    PlayField::DefineLayers();
    FrameScenes::Register();
    FrameTemplates::Register();
    PlayScene::Register();
    // Every screen is laid out for a portrait phone, from 9 x 19.5 to 9 x 16: the shapes the play
    // camera's size table fits. A window of any other shape shows the nearest of them, with bars.
    engine::ScreenFit::SetAspectRange(1080.f / 2340.f, 1080.f / 1920.f);
}

void Game::InstallModules(engine::Engine& engine) {
    engine::InputModule::Install(engine);
    engine::UiModule::Install(engine);
    engine::PhysicsModule::Install(engine);
    engine::TweenManager::Install(engine);
    if (PlayScene::autoplay) AutoPlay::Install(engine);
}

void Game::ResetServices() {
    PlayManager::ResetForNewRun();
    GameManager::ResetForNewRun();
    SoundManager::ResetForNewRun();
    CommonUI::ToastLog().clear();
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
        return false;
    };
    h.extendDump = [](nlohmann::json& dump) {
        dump["toasts"] = CommonUI::ToastLog();
        dump["record"] = RecordDump::Make();
    };
    return h;
}
