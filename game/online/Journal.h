#pragma once
// The changes the server has not yet confirmed, kept in the stored record as one text (key
// "journal", one entry a line). An entry is written before its request first leaves, in the
// same transaction as the change that caused it, and leaves only when the server has taken it,
// so a reply lost, a game killed mid-request or a re-send never loses or doubles a change: each
// re-send carries the entry's id and the server applies an id once.
//
// `notsendcoin` and `notsendgem` stay the sums of the unsent coin and gem changes,
// `watchNotsended` the number of unsent ad views, and `highscorenotsend` says whether a best
// score waits. A record that has only those (written by
// an older game, or by hand) reads right: a sum the entries do not explain becomes an entry of
// its own the first time the journal is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "JournalEntry.h"

class Journal {
public:
    static constexpr const char* kKey = "journal";

    // Every entry, oldest first.
    static std::vector<JournalEntry> Entries();
    static std::optional<JournalEntry> Find(const std::string& id);
    // The newest entry of a kind, if any.
    static std::optional<JournalEntry> Latest(JournalEntry::What what);
    // Stores `entry` under a fresh id and returns it. The best score and the skins are values,
    // not changes: a new one takes the place of any older one still waiting.
    static JournalEntry Add(JournalEntry entry);
    // False when no entry had that id (a logout dropped it, or a re-send settled it first).
    static bool Remove(const std::string& id);
    // Drops every entry of a kind.
    static void RemoveAll(JournalEntry::What what);

    // The stored text. Read gives the entries of the lines it can read and, in *error, why the
    // first one it could not was dropped.
    static std::string Write(const std::vector<JournalEntry>& entries);
    static std::vector<JournalEntry> Read(std::string_view text, std::string* error);

private:
    static void Store(const std::vector<JournalEntry>& entries);
};
