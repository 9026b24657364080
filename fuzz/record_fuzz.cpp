// The stored record on any bytes: the file is opened as the game opens it and read through the
// game's own properties. Nothing crashes, and every number reads within its range.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "Data.h"
#include "GameData.h"
#include "Log.h"
#include "PlayerPrefs.h"
#include "PrefsStore.h"

namespace {

// The folder is made once per process, when the static is first initialised, and every later input
// reuses it. mkdtemp overwrites the six X characters inside the string itself, so the returned
// pattern is already the real path.
std::string Folder() {
    static std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        // A TMPDIR that is set but empty counts as unset; otherwise the folder would land in the
        // file system root.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bricks-record-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

// Both bounds are inclusive: a value equal to min or max passes, and one step beyond either traps.
void Within(int v, const engine::StoredRange& r) {
    if (v < r.min || v > r.max) __builtin_trap();
}

void ReadEverything() {
    Within(GameData::Coin(), GameData::kBalance);
    Within(GameData::Gem(), GameData::kBalance);
    Within(GameData::BestScore(), GameData::kScore);
    Within(GameData::Save_Score(), GameData::kScore);
    Within(GameData::BestTurn(), GameData::kTurn);
    Within(GameData::Save_Turn(), GameData::kTurn);
    Within(GameData::PlayerLevel(), GameData::kLevel);
    Within(GameData::SelectBallNum(), GameData::kBallSkin);
    Within(GameData::Select_Icon(), GameData::kIcon);
    Within(GameData::BgmCount(), GameData::kBgm);
    for (int v : {GameData::Watch(), GameData::watchNotsended(), GameData::CountPlay(),
                  GameData::CountBreakBricks(), GameData::CountAllClear(),
                  GameData::CountLuckyBonus(), GameData::CountHighestCombo()})
        Within(v, GameData::kCount);
    Within(GameData::notsendcoin(), GameData::kPending);
    Within(GameData::notsendgem(), GameData::kPending);
    const float exp = GameData::PlayerExp(), max = GameData::PlayerMaxExp();
    // Written as a negated conjunction so that NaN traps too: each comparison with NaN is false,
    // whereas testing exp < 0 or exp > max would let it through.
    if (!(exp >= 0.f && exp <= max)) __builtin_trap();
    for (float volume : {Data::VolumeEffect(), Data::VolumeMusic()})
        if (!(volume >= 0.f && volume <= 1.f)) __builtin_trap();
    (void)GameData::NickName();
    (void)GameData::username();
    (void)GameData::Getskin();
    (void)GameData::highscorenotsend();
    (void)GameData::HintAimShown();
    (void)GameData::HintRocketShown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetEcho(false);
    const std::string path = Folder() + "/prefs.sqlite";
    {
        // The inner block closes the stream, flushing the bytes to disk before the store opens the
        // same path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    if (auto store = engine::PrefsStore::Open(path, &error)) {
        // Each key is read as an integer whatever its entry holds, so the conversion also runs on
        // keys the game never asks for.
        for (const engine::PrefsEntry& e : store->All()) (void)store->GetInt(e.key);
        // The properties read through this raw pointer, so it is cleared again before the store is
        // destroyed at the end of the if statement.
        engine::PlayerPrefs::SetStore(store.get());
        ReadEverything();
        engine::PlayerPrefs::SetStore(nullptr);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    // The store is already gone here. SQLite's side files go along with the database, since a
    // leftover journal could be applied to the next input's file and make a run depend on the one
    // before.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::remove((path + suffix).c_str());
    engine::Log::Clear();
    return 0;
}
