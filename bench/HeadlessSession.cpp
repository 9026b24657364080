/*
 * Installs in-memory preferences and a recording audio device behind the game's process-wide
 * services, then detaches both on destruction; the frame loop must advance the audio clock itself.
 */
#include "HeadlessSession.h"

#include <cstdlib>

#include "Game.h"
#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Time.h"
#include "input/Screen.h"
#include "store/PlayerPrefs.h"

using namespace engine;

const char* HeadlessSession::AssetFolder() {
    if (const char* env = std::getenv("BRICKS_ASSETS")) return env;
    return BRICKS_BENCH_ASSETS;
}

HeadlessSession::HeadlessSession(std::uint32_t seed)
    : prefs(PrefsStore::OpenInMemory()), audio(AssetFolder()) {
    // A benchmark prints its table, not the game's log lines; the lines are still kept.
    Log::SetEcho(false);
    Log::Clear();
    Game::Register();
    Game::ResetServices();
    PlayerPrefs::SetStore(prefs.get());
    AudioSource::SetDevice(&audio);
    Screen::width = 1080;
    Screen::height = 1920;
    Random::InitState(seed);
}

// The body runs before the members are destroyed, so both global pointers are cleared while the
// store and device they point to still exist.
HeadlessSession::~HeadlessSession() {
    AudioSource::SetDevice(nullptr);
    PlayerPrefs::SetStore(nullptr);
    Game::ResetServices();
}

void HeadlessSession::AfterFrame() {
    audio.SetTime(Time::realtimeSinceStartup());
}
