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

class FrameFixture : public ::testing::Test {
protected:
    FrameFixture() : prefs(engine::PrefsStore::OpenInMemory()), audio(AssetFolder()) {
        engine::PlayerPrefs::SetStore(prefs.get());
        engine::AudioSource::SetDevice(&audio);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Input::Reset();
        engine::Random::InitState(11);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        Game::ResetServices();
        Game::Register();
        run = std::make_unique<engine::Engine>();
        Game::InstallModules(*run);
    }

    ~FrameFixture() override {
        run.reset();
        PanelBase::setHomeUI = nullptr;
        engine::AudioSource::SetDevice(nullptr);
        engine::PlayerPrefs::SetStore(nullptr);
        engine::PlayerPrefs::SetCredentials(nullptr);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1);
    }

    static std::string AssetFolder() {
        const char* env = std::getenv("BRICKS_ASSETS");
        return env ? std::string(env) : std::string(".");
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            run->Frame(1.f / 60.f);
            audio.SetTime(engine::Time::realtimeSinceStartup());
        }
    }
    void Step(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // Steps until `done` holds, at most `limit` seconds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, double limit = 10) {
        for (int i = 0, n = static_cast<int>(limit * 60); i < n; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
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

    // Recorded plays since `from`, by clip name without the "Sounds/" folder.
    std::vector<std::string> Sounds(size_t from = 0) const {
        std::vector<std::string> out;
        const auto& r = audio.Records();
        for (size_t i = from; i < r.size(); ++i) {
            std::string n = r[i].clip();
            if (n.rfind("Sounds/", 0) == 0) n = n.substr(7);
            out.push_back(n);
        }
        return out;
    }
    size_t Mark() const { return audio.Records().size(); }
    int CountSounds(const std::string& prefix, size_t from = 0) const {
        int n = 0;
        for (const std::string& s : Sounds(from)) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    static int CountLog(const std::string& text) {
        int n = 0;
        for (const auto& e : engine::Log::Entries()) n += e.text == text ? 1 : 0;
        return n;
    }

    std::unique_ptr<engine::PrefsStore> prefs;
    engine::RecordingAudioDevice audio;
    std::unique_ptr<engine::Engine> run;
};
