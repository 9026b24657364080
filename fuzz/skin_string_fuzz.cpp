// The stored skin string on any bytes (the first byte draws the device's own ownership): never
// crashes, and the ownership read from it has one character a skin, keeps skin 0, takes every
// character a sound string has, and keeps the device's word for every skin past its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "GameData.h"
#include "PanelBallSkin.h"
#include "User.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kSkins = GameData::kBallSkinCount;
    std::string device(kSkins, '0');
    for (size_t i = 0; i < kSkins; ++i)
        if ((data[0] >> (i % 8)) & 1) device[i] = '1';
    device[0] = '1';
    std::string stored(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string owned = PanelBallSkin::Owned(stored, device);
    if (owned.size() != kSkins || owned[0] != '1' || !User::IsSkinString(owned)) __builtin_trap();
    bool sound = User::IsSkinString(stored);
    for (size_t i = 1; i < kSkins; ++i) {
        char expected = sound && i < stored.size() ? stored[i] : device[i];
        if (owned[i] != expected) __builtin_trap();
    }
    return 0;
}
