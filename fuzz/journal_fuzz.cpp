// The stored journal of unsent changes on any bytes: never crashes, every entry it reads is one
// the game could have written (an id of 32 lowercase hex digits, a skin string of 0 and 1, a
// purchase of a real skin at no negative price), and what it reads writes back to a text that
// reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "GameData.h"
#include "Journal.h"
#include "User.h"
#include "WireFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto entries = Journal::Read(text, &error);
    for (const JournalEntry& e : entries) {
        if (!WireFormat::IsKey(e.id)) __builtin_trap();
        if (e.what == JournalEntry::What::Skins && !User::IsSkinString(e.skins)) __builtin_trap();
        if (e.what == JournalEntry::What::Purchase &&
            (!GameData::kBallSkin.Contains(e.amount) || e.coins < 0 || e.gems < 0))
            __builtin_trap();
    }
    std::string again;
    if (Journal::Read(Journal::Write(entries), &again) != entries || !again.empty())
        __builtin_trap();
    return 0;
}
