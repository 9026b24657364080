#pragma once
// The process-wide services a headless run of the game stands on, as the bricks executable sets
// them up: an in-memory preferences store, the recording audio device, the reference screen size,
// the seed and a silent log. One session at a time; it undoes its settings when it goes.
#include <cstdint>
#include <memory>

#include "audio/RecordingAudioDevice.h"
#include "store/PrefsStore.h"

class HeadlessSession {
public:
    explicit HeadlessSession(std::uint32_t seed = 1);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Called after each frame, as the headless driver does, so that sounds end on time.
    void AfterFrame();
    engine::RecordingAudioDevice& Audio() { return audio; }

    // Where the generated sounds are: BRICKS_ASSETS, else the build folder this was built in.
    static const char* AssetFolder();

private:
    std::unique_ptr<engine::PrefsStore> prefs;
    engine::RecordingAudioDevice audio;
};
