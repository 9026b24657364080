#pragma once
// The game frame in process: an in-memory preferences store, the recording audio device on the
// generated sounds, the game's services made afresh, and an engine with the game's modules,
// stepped in frames of 1/60 s. Tests act through the pointer and keys the player has.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../GameRunFixture.h"
#include "AudioSource.h"
#include "CommonUI.h"
#include "Engine.h"
#include "Game.h"
#include "Input.h"
#include "Log.h"
#include "PanelBase.h"
#include "PlayManager.h"
#include "PlayerPrefs.h"
#include "PrefsStore.h"
#include "Random.h"
#include "RecordingAudioDevice.h"
#include "Screen.h"
#include "TempFolder.h"
#include "Time.h"

class FrameFixture : public GameRunFixture {
protected:
    FrameFixture() : GameRunFixture(11) {}

    ~FrameFixture() override {
        run.reset();
        PanelBase::setHomeUI = nullptr;
    }

    std::string SceneName() const { return run->ActiveScene() ? run->ActiveScene()->name : ""; }

    static void Press(engine::Vector2 p) {
        engine::Input::Queue({engine::PointerAction::Kind::Down, p, ""});
    }
    static void Move(engine::Vector2 p) {
        engine::Input::Queue({engine::PointerAction::Kind::Move, p, ""});
    }
    static void Release(engine::Vector2 p) {
        engine::Input::Queue({engine::PointerAction::Kind::Up, p, ""});
    }
    // The back key goes down in the next frame and up in the one after.
    void BackKey() {
        engine::Input::Queue({engine::PointerAction::Kind::KeyDown, {}, "Escape"});
        Frames(1);
        engine::Input::Queue({engine::PointerAction::Kind::KeyUp, {}, "Escape"});
        Frames(1);
    }
};
