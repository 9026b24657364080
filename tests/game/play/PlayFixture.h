#pragma once
// A real headless run of the play scene in process: an in-memory preferences store, the recording
// audio device on the generated sounds, the game's services made afresh, and an engine with the
// game's modules. A test writes preferences and fields first, loads "3_Play", then steps frames
// of simulated time and acts through the pointer and keys the player has.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "Game.h"
#include "audio/AudioSource.h"
#include "audio/RecordingAudioDevice.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/SceneManager.h"
#include "core/Time.h"
#include "frame/GameData.h"
#include "frame/PlayManager.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "input/ScreenFit.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collision2D.h"
#include "play/Ball.h"
#include "play/BlockBall.h"
#include "play/BlockBase.h"
#include "play/BlockGroup.h"
#include "play/ButtonRocket.h"
#include "play/ComboEffectText.h"
#include "play/CtrBlock.h"
#include "play/CtrGame.h"
#include "play/CtrUI.h"
#include "play/DragRotation.h"
#include "play/GuideLine.h"
#include "play/Player.h"
#include "play/PopupContinue.h"
#include "play/PopupPause.h"
#include "render/Camera.h"
#include "store/PlayerPrefs.h"
#include "store/PrefsStore.h"
#include "ui/RectTransform.h"

class PlayFixture : public GameRunFixture {
protected:
    PlayFixture() : GameRunFixture(7) {
        // The scene-flow service exists before any scene, as it does after the splash.
        manager = PlayManager::Instance();
    }

    // The home or result screen's request to resume a saved game, made before the play scene.
    void ResumeSaved(int turn, int score = 0) {
        GameData::Save_Turn(turn);
        GameData::Save_Score(score);
        manager->isSaveGameStart = true;
    }

    void Load() {
        testBall = nullptr;
        testCollider = nullptr;
        if (!engine::SceneManager::LoadScene("3_Play") || !game())
            throw std::runtime_error("the play scene did not load");
    }

    // From the load to the moment aiming is allowed. A game that ended on the way (and left the
    // play scene) or stays locked ends the test here, before anything reads the missing scene.
    void StepToAiming(double limit = 5) {
        bool ready = StepUntil([this] { return !game() || !game()->IsLock(); }, limit);
        if (!game()) throw std::runtime_error("the play scene is gone");
        if (!ready) throw std::runtime_error("still locked after " + std::to_string(limit) + " s");
    }
    // Until the next turn is ready for aiming.
    void StepToNextTurn(double limit = 60) { StepToAiming(limit); }

    // The pointer, given at world points and turned into window pixels by the play camera and
    // the window's fit.
    engine::Vector2 ScreenOf(engine::Vector2 world) const {
        return engine::ScreenFit::ScreenToWindow(engine::Camera::main()->WorldToScreenPoint(world));
    }
    void Press(engine::Vector2 world) {
        engine::Input::Queue({engine::PointerAction::Kind::Down, ScreenOf(world), ""});
        Frames(1);
    }
    void Drag(engine::Vector2 world) {
        engine::Input::Queue({engine::PointerAction::Kind::Move, ScreenOf(world), ""});
        Frames(1);
    }
    void Release(engine::Vector2 world) {
        engine::Input::Queue({engine::PointerAction::Kind::Up, ScreenOf(world), ""});
        Frames(1);
    }
    // Aims at `world` and lets go there: a volley in that direction.
    void Shoot(engine::Vector2 world) {
        Press(world);
        Release(world);
    }
    engine::Vector2 Pivot() const { return player()->guideLine->transform().position().xy(); }
    // A shot straight up from wherever the shooter stands.
    void ShootUp() { Shoot(Pivot() + engine::Vector2{0, 5}); }

    // A press and release on the centre of the named UI element, a frame each.
    void Tap(const std::string& name) {
        engine::GameObject* button = Find(name);
        ASSERT_NE(button, nullptr) << name;
        engine::Vector2 at = button->GetComponent<engine::RectTransform>()->ScreenCenter();
        engine::Input::Queue({engine::PointerAction::Kind::Down, at, ""});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::Up, at, ""});
        Frames(1);
    }

    void KeyDown(const std::string& key) {
        engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, key});
    }
    void KeyUp(const std::string& key) {
        engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, key});
    }

    CtrGame* game() const { return CtrGame::instance(); }
    CtrBlock* field() const { return CtrBlock::instance(); }
    CtrUI* ui() const { return CtrUI::instance(); }
    Player* player() const { return Player::instance(); }
    ButtonRocket* rocket() const { return ui()->_ButtonRocket.Get(); }
    ComboEffectText* banner() const { return ui()->_ComboEffectText.Get(); }
    PopupPause* pause() const { return ui()->_PopupPause.Get(); }
    engine::GameObject* Find(const std::string& name) const { return run->Find(name); }

    std::vector<BlockBase*> Cells(const BlockGroup* row) const { return row->blockBases; }
    std::vector<BlockBase*> Bricks(const BlockGroup* row) const {
        std::vector<BlockBase*> out;
        for (BlockBase* c : row->blockBases)
            if (!c->isBall) out.push_back(c);
        return out;
    }
    BlockBall* PickupOf(const BlockGroup* row) const {
        for (BlockBase* c : row->blockBases)
            if (c->isBall) return dynamic_cast<BlockBall*>(c);
        return nullptr;
    }
    std::vector<BlockBase*> AllBricks() const {
        std::vector<BlockBase*> out;
        for (BlockGroup* g : field()->blockGroups)
            for (BlockBase* c : Bricks(g)) out.push_back(c);
        return out;
    }

    // A ball of damage 1 that touches cells by hand: it stands far off the field so that physics
    // never sees it, and its contacts go through the cells' own contact handlers.
    engine::GameObject* TestBall() {
        if (testBall) return testBall;
        testBall = run->ActiveScene()->CreateGameObject("TestBall");
        testBall->tag = "Ball";
        testBall->transform.localPosition = {100, 100};
        testBall->AddComponent<Ball>()->damage = 1;
        testCollider = testBall->AddComponent<engine::CircleCollider2D>();
        testCollider->isTrigger = true;
        return testBall;
    }
    void Hit(BlockBase* cell) {
        engine::Collision2D contact;
        contact.gameObject = TestBall();
        contact.collider = testCollider;
        cell->OnCollisionEnter2D(contact);
    }
    void Collect(BlockBall* pickup) {
        TestBall();
        pickup->OnTriggerEnter2D(testCollider);
    }

    static int CountWarnings() {
        int n = 0;
        for (const auto& e : engine::Log::Entries()) n += e.level != engine::LogLevel::Info ? 1 : 0;
        return n;
    }

    PlayManager* manager = nullptr;
    engine::GameObject* testBall = nullptr;
    engine::CircleCollider2D* testCollider = nullptr;
};
