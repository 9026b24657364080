// A login reply on any bytes, applied to the stored record as a login applies it: never crashes,
// and whatever the server sends, every stored number stays in its range and the owned-skin string
// stays one of "0" and "1" per skin.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/Log.h"
#include "frame/GameData.h"
#include "online/User.h"
#include "online/WireFormat.h"
#include "store/PlayerPrefs.h"
#include "store/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::unique_ptr<engine::PrefsStore> prefs = [] {
        engine::Log::SetEcho(false);
        auto p = engine::PrefsStore::OpenInMemory();
        engine::PlayerPrefs::SetStore(p.get());
        return p;
    }();
    engine::Log::Clear();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    LoginReply reply;
    if (!WireFormat::ReadLoginReply(text, &reply, nullptr)) return 0;
    User::GetUserData(reply.user);
    if (!GameData::kBalance.Contains(GameData::Coin()) ||
        !GameData::kBalance.Contains(GameData::Gem()) ||
        !GameData::kScore.Contains(GameData::BestScore()) ||
        !GameData::kLevel.Contains(GameData::PlayerLevel()) ||
        !GameData::kCount.Contains(GameData::Watch()) || !User::IsSkinString(GameData::Getskin()))
        __builtin_trap();
    return 0;
}
