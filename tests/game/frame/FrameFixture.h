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
#include "Time.h"

// A fresh folder under the test temp dir, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = testing::TempDir() + "bricks-frame-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Every byte of every file under the folder, journals included.
    std::string AllBytes() const {
        std::string bytes;
        for (const auto& f : std::filesystem::recursive_directory_iterator(path)) {
            if (!f.is_regular_file()) continue;
            std::ifstream in(f.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    std::string path;
};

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
