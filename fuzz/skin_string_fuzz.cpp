// The stored skin string on any bytes (the last byte picks the skin being recorded): never
// crashes, and whatever is stored after a recording is a sound string that owns the skin.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameData.h"
#include "PanelBallSkin.h"
#include "User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kSkins = GameData::kBallSkinCount;
    std::string stored(reinterpret_cast<const char*>(data), size - 1);
    int id = data[size - 1] % 32;
    std::string device(kSkins, '0');
    device[0] = '1';
    bool sound = User::IsSkinString(stored);
    if (sound && stored.size() > kSkins) __builtin_trap();
    auto after = PanelBallSkin::Recorded(stored, id, device);
    if (after) {
        if (!User::IsSkinString(*after)) __builtin_trap();
        if ((*after)[static_cast<size_t>(id)] != '1') __builtin_trap();
    } else if (id < static_cast<int>(kSkins) && !sound) {
        __builtin_trap();  // an unsound string always gives way to the device's word
    }
    return 0;
}
