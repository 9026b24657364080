#pragma once
// A screen of the game in process, driven the way the player drives it: the scene-flow service made
// first (as after the splash), scenes loaded through it, taps on the centre of named objects and
// the back key.
#include <string>

#include "GameRunFixture.h"
#include "core/GameObject.h"
#include "core/SceneManager.h"
#include "frame/CommonUI.h"
#include "frame/PanelBase.h"
#include "frame/PlayManager.h"
#include "ui/RectTransform.h"

class ScreenFixture : public GameRunFixture {
protected:
    ScreenFixture() : GameRunFixture(5) { pm = PlayManager::Instance(); }
    ~ScreenFixture() override {
        run.reset();
        PanelBase::setHomeUI = nullptr;
    }

    std::string SceneName() const { return run->ActiveScene() ? run->ActiveScene()->name : ""; }
    // Loads a scene at once, as a test's starting point.
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        Frames(1);
    }
    engine::GameObject* Find(const std::string& name) const { return run->Find(name); }
    // Presses and releases on the centre of the active object `name`; false when there is none.
    bool Tap(const std::string& name) {
        engine::GameObject* go = Find(name);
        if (!go) return false;
        engine::Vector2 at = go->GetComponent<engine::RectTransform>()->ScreenCenter();
        engine::Input::Queue({engine::PointerAction::Kind::Down, at, ""});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::Up, at, ""});
        Frames(1);
        return true;
    }
    // The back key goes down in the next frame and up in the one after.
    void BackKey() {
        engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, "Escape"});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, "Escape"});
        Frames(1);
    }
    bool ExitPopupShown() const { return run->Find("Popup_Exit(Clone)") != nullptr; }
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const std::string& t : CommonUI::ToastLog()) n += t == text ? 1 : 0;
        return n;
    }

    PlayManager* pm = nullptr;
};
