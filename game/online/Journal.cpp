/*
 * Keeps the unsent changes as one stored text that is read and rewritten whole; no list is held in
 * memory between calls. Each operation starts from Entries, which parses the text and adds entries
 * for pending sums or flags the text does not explain. Those that change the list end in Store,
 * which writes the text and works the sums out again from the same entries. The two must agree,
 * because any difference is taken for an unsent change at the next read.
 */
#include "Journal.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "GameData.h"
#include "Log.h"
#include "PlayerPrefs.h"
#include "PrefsBatch.h"
#include "User.h"
#include "WireFormat.h"

using engine::PlayerPrefs;
using What = JournalEntry::What;

namespace {
struct Name {
    What what;
    std::string_view word;
};
// These words are part of the stored format: with one changed, lines already on a device no longer
// read and are dropped.
constexpr Name kNames[] = {{What::Coins, "coins"},    {What::Gems, "gems"},
                           {What::BestScore, "best"}, {What::Skins, "skins"},
                           {What::Purchase, "buy"},   {What::AdViews, "ads"}};

std::string_view WordOf(What what) {
    for (const Name& n : kNames)
        if (n.what == what) return n.word;
    return "?";
}

// The next space-separated field of `line`, or nothing at its end.
std::string_view Field(std::string_view* line) {
    // Two spaces in a row give an empty field, which the checks in ReadLine then refuse.
    size_t end = line->find(' ');
    std::string_view f = line->substr(0, end);
    *line = end == std::string_view::npos ? std::string_view() : line->substr(end + 1);
    return f;
}

bool Number(std::string_view text, int32_t* out) {
    // The longest 32-bit number, -2147483648, has 11 characters.
    if (text.empty() || text.size() > 11) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end && text[0] != '+';
}

// After a valid id, "buy 7 500 0" reads as skin 7 for 500 coins and 0 gems, provided kBallSkin
// contains 7. Each kind also demands that nothing is left of the line. On false the entry may be
// half filled, so the caller must discard it.
bool ReadLine(std::string_view line, JournalEntry* e) {
    e->id = std::string(Field(&line));
    if (!WireFormat::IsKey(e->id)) return false;
    std::string_view word = Field(&line);
    bool known = false;
    for (const Name& n : kNames)
        if (n.word == word) {
            e->what = n.what;
            known = true;
        }
    if (!known) return false;
    std::string_view a = Field(&line);
    switch (e->what) {
        case What::Coins:
        case What::Gems:
            return Number(a, &e->amount) && line.empty();
        case What::BestScore:
            return Number(a, &e->amount) && GameData::kScore.Contains(e->amount) && line.empty();
        case What::AdViews:
            return Number(a, &e->amount) && e->amount > 0 &&
                   e->amount <= JournalEntry::kMaxAdViews && line.empty();
        case What::Skins:
            e->skins = std::string(a);
            return User::IsSkinString(e->skins) && line.empty();
        case What::Purchase: {
            std::string_view c = Field(&line), g = Field(&line);
            return Number(a, &e->amount) && GameData::kBallSkin.Contains(e->amount) &&
                   Number(c, &e->coins) && Number(g, &e->gems) && e->coins >= 0 && e->gems >= 0 &&
                   line.empty();
        }
    }
    return false;
}

// New entries go to the back, so the search starts there. The pointer leads into the vector and
// holds only while that is unchanged.
const JournalEntry* LatestIn(const std::vector<JournalEntry>& entries, What what) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->what == what) return &*it;
    return nullptr;
}

// Added up in 64 bits, since several 32-bit amounts can exceed 32; callers clamp the result before
// storing it.
int64_t Sum(const std::vector<JournalEntry>& entries, What what) {
    int64_t sum = 0;
    for (const JournalEntry& e : entries)
        if (e.what == what) sum += e.amount;
    return sum;
}
}  // namespace

std::string Journal::Write(const std::vector<JournalEntry>& entries) {
    std::string text;
    for (const JournalEntry& e : entries) {
        text += e.id;
        text += ' ';
        text += WordOf(e.what);
        text += ' ';
        if (e.what == What::Skins)
            text += e.skins;
        else
            text += std::to_string(e.amount);
        if (e.what == What::Purchase)
            text += ' ' + std::to_string(e.coins) + ' ' + std::to_string(e.gems);
        text += '\n';
    }
    return text;
}

std::vector<JournalEntry> Journal::Read(std::string_view text, std::string* error) {
    std::vector<JournalEntry> entries;
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        // An empty line is skipped without an error but still counts in the line numbers.
        if (line.empty()) continue;
        JournalEntry e;
        if (ReadLine(line, &e))
            entries.push_back(std::move(e));
        else if (error && error->empty())
            *error = "line " + std::to_string(number) + " is no change the game knows";
    }
    return entries;
}

std::vector<JournalEntry> Journal::Entries() {
    std::string error;
    std::vector<JournalEntry> entries = Read(PlayerPrefs::GetString(kKey), &error);
    // Said each time it is read: a line that cannot be read is dropped at the next write.
    if (!error.empty()) engine::Log::Warning("The stored journal of unsent changes: " + error);
    // A pending sum or flag the entries do not account for was written by something that knows
    // only the sums: it becomes an entry, so it is sent and settled like any other.
    bool changed = false;
    // With 120 stored and entries summing to 100, an entry of 20 is added. The sum is clamped as
    // in Store, so one cut off at the limit there does not look like a difference here.
    auto explain = [&](What what, int stored) {
        int64_t missing = stored - GameData::kPending.Clamp(Sum(entries, what));
        if (missing == 0 || missing < INT32_MIN || missing > INT32_MAX) return;
        entries.push_back(JournalEntry::Of(what, static_cast<int32_t>(missing)));
        entries.back().id = WireFormat::NewKey();
        changed = true;
    };
    explain(What::Coins, GameData::notsendcoin());
    explain(What::Gems, GameData::notsendgem());
    // Views counted by an older game, in reports the server takes.
    for (int64_t views = GameData::watchNotsended() - Sum(entries, What::AdViews); views > 0;
         views -= JournalEntry::kMaxAdViews) {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(views, JournalEntry::kMaxAdViews));
        entries.push_back(JournalEntry::Of(What::AdViews, n));
        entries.back().id = WireFormat::NewKey();
        changed = true;
    }
    if (GameData::highscorenotsend() && !LatestIn(entries, What::BestScore)) {
        entries.push_back(JournalEntry::Of(What::BestScore, GameData::BestScore()));
        entries.back().id = WireFormat::NewKey();
        changed = true;
    }
    // Stored at once so the new ids last. Otherwise each read would make fresh ones, and a re-send
    // would look like a new change to the server.
    if (changed) Store(entries);
    return entries;
}

std::optional<JournalEntry> Journal::Find(const std::string& id) {
    for (JournalEntry& e : Entries())
        if (e.id == id) return std::move(e);
    return std::nullopt;
}

std::optional<JournalEntry> Journal::Latest(What what) {
    std::vector<JournalEntry> entries = Entries();
    // Points into the local vector, so the entry is copied out before that goes.
    const JournalEntry* e = LatestIn(entries, what);
    return e ? std::optional<JournalEntry>(*e) : std::nullopt;
}

// Callers must leave the pending sums alone, as Store sets them. A sum raised beforehand would be
// turned into an entry of its own by Entries, and the change would count twice. An id already in
// `entry` is replaced.
JournalEntry Journal::Add(JournalEntry entry) {
    entry.id = WireFormat::NewKey();
    std::vector<JournalEntry> entries = Entries();
    if (entry.what == What::BestScore || entry.what == What::Skins)
        std::erase_if(entries, [&](const JournalEntry& e) { return e.what == entry.what; });
    entries.push_back(entry);
    Store(entries);
    return entry;
}

bool Journal::Remove(const std::string& id) {
    std::vector<JournalEntry> entries = Entries();
    if (std::erase_if(entries, [&](const JournalEntry& e) { return e.id == id; }) == 0)
        return false;
    Store(entries);
    return true;
}

void Journal::RemoveAll(What what) {
    std::vector<JournalEntry> entries = Entries();
    if (std::erase_if(entries, [&](const JournalEntry& e) { return e.what == what; }) == 0) return;
    Store(entries);
}

void Journal::Store(const std::vector<JournalEntry>& entries) {
    // The text and the sums change together or not at all.
    engine::PrefsBatch batch;
    PlayerPrefs::SetString(kKey, Write(entries));
    GameData::notsendcoin(GameData::kPending.Clamp(Sum(entries, What::Coins)));
    GameData::notsendgem(GameData::kPending.Clamp(Sum(entries, What::Gems)));
    GameData::highscorenotsend(LatestIn(entries, What::BestScore) != nullptr);
    GameData::watchNotsended(GameData::kCount.Clamp(Sum(entries, What::AdViews)));
}
