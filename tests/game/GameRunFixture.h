#pragma once
// A whole game run in the test process, as the headless executable sets one up: an in-memory
// stored record, a recording audio device on the generated sounds, the game registered and an
// engine with its modules. Frames are 1/60 s of simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Game.h"
#include "audio/AudioSource.h"
#include "audio/RecordingAudioDevice.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "input/Input.h"
#include "input/Screen.h"
#include "store/PlayerPrefs.h"
#include "store/PrefsStore.h"

class GameRunFixture : public ::testing::Test {
protected:
    explicit GameRunFixture(uint32_t seed)
        : prefs(engine::PrefsStore::OpenInMemory()), audio(AssetFolder()) {
        engine::PlayerPrefs::SetStore(prefs.get());
        engine::AudioSource::SetDevice(&audio);
        engine::Log::SetEcho(false);
        engine::Log::Clear();
        engine::Input::Reset();
        engine::Random::InitState(seed);
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        Game::ResetServices();
        Game::Register();
        run = std::make_unique<engine::Engine>();
        Game::InstallModules(*run);
    }

    ~GameRunFixture() override {
        run.reset();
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

    // Whole frames of 1/60 s, as the headless run steps them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            run->Frame(1.f / 60.f);
            audio.SetTime(engine::Time::realtimeSinceStartup());
        }
    }
    void Step(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    // Steps until `done` holds, at most `limit` seconds; false when it never did.
    bool StepUntil(const std::function<bool()>& done, double limit = 30) {
        for (int i = 0, n = static_cast<int>(limit * 60); i < n; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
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
