// The journal of unsent changes in the stored record: the lines it reads and refuses, the sums
// kept beside it, and a record from before the journal (only the sums) read right.
#include <gtest/gtest.h>

#include "GameData.h"
#include "Journal.h"
#include "Log.h"
#include "PlayerPrefs.h"
#include "PrefsStore.h"

using What = JournalEntry::What;

namespace {

// Runs the journal on an in-memory store placed behind PlayerPrefs, so each test starts from an
// empty record and leaves no file. Entries are lines of text with an id, a kind and its numbers.
// Adding or removing one also updates the pending sums that GameData reads, and reading the
// entries turns a sum they do not account for into a new entry. The tests therefore look at both
// sides, the entries and the sums.
class JournalTest : public ::testing::Test {
protected:
    JournalTest() : store(engine::PrefsStore::OpenInMemory()) {
        engine::PlayerPrefs::SetStore(store.get());
    }
    // PlayerPrefs is handed a plain pointer. This body runs before the members are destroyed, so
    // the pointer is cleared while the store still exists.
    ~JournalTest() override { engine::PlayerPrefs::SetStore(nullptr); }
    std::unique_ptr<engine::PrefsStore> store;
};

// Thirty-two lowercase hex digits. The table below refuses the same id with capitals, and a
// shorter one.
const std::string kId = "0123456789abcdef0123456789abcdef";

TEST_F(JournalTest, ReadsTheLinesItWroteAndDropsTheOthersSayingWhy) {
    // A line is read only in the exact form Write gives it: "+40" is refused, as it would come
    // back as "40". 4294967296 is 2 to the power 32, too large for 32 bits.
    struct Case {
        std::string line;
        bool read;
    } cases[] = {
        {kId + " coins 40", true},          {kId + " gems -3", true},
        {kId + " best 1140", true},         {kId + " skins 110", true},
        {kId + " buy 26 0 40", true},       {kId + " coins +40", false},
        {kId + " coins 4294967296", false}, {kId + " coins 40 1", false},
        {kId + " best -1", false},          {kId + " skins 1a0", false},
        {kId + " buy 27 300 0", false},     {kId + " buy 5 -300 0", false},
        {kId + " tips 5", false},           {"0123456789ABCDEF0123456789abcdef coins 40", false},
        {"0123 coins 40", false},           {kId + " coins", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto entries = Journal::Read(c.line + "\n", &error);
        EXPECT_EQ(entries.size(), c.read ? 1u : 0u);
        EXPECT_EQ(error.empty(), c.read) << error;
        if (c.read) {
            EXPECT_EQ(Journal::Write(entries), c.line + "\n");
        }
    }
    std::string error;
    auto kept = Journal::Read(kId + " coins 40\nbroken\n\n" + kId + " gems 3", &error);
    EXPECT_EQ(kept.size(), 2u) << "a bad line costs only itself";
    EXPECT_EQ(error, "line 2 is no change the game knows");
}

TEST_F(JournalTest, TheSumsFollowTheEntriesInOneWrite) {
    JournalEntry coins = Journal::Add(JournalEntry::Of(What::Coins, 40));
    Journal::Add(JournalEntry::Of(What::Coins, 25));
    Journal::Add(JournalEntry::Of(What::Gems, 3));
    Journal::Add(JournalEntry::Of(What::BestScore, 900));
    Journal::Add(JournalEntry::Of(What::BestScore, 1140));  // a value: the newer one replaces it
    Journal::Add(JournalEntry::OfPurchase(5, 300, 0));      // not applied yet: in no sum
    EXPECT_EQ(GameData::notsendcoin(), 65);
    EXPECT_EQ(GameData::notsendgem(), 3);
    EXPECT_TRUE(GameData::highscorenotsend());
    EXPECT_EQ(Journal::Latest(What::BestScore)->amount, 1140);
    // Six additions leave five entries, because the score of 1140 took the place of 900.
    EXPECT_EQ(Journal::Entries().size(), 5u);
    // Two changes of the same kind keep separate ids, so one can be settled while the other waits.
    EXPECT_NE(coins.id, Journal::Entries()[1].id);

    EXPECT_TRUE(Journal::Remove(coins.id));
    // A second removal finds nothing, so the 40 coins leave the sum once: 65 becomes 25, not less.
    EXPECT_FALSE(Journal::Remove(coins.id)) << "settled once";
    Journal::RemoveAll(What::BestScore);
    EXPECT_EQ(GameData::notsendcoin(), 25);
    EXPECT_FALSE(GameData::highscorenotsend());
}

TEST_F(JournalTest, ARecordWithOnlyThePendingSumsBecomesEntries) {
    // Each sum that is not zero becomes one entry, a negative one too. The best score has just a
    // flag here, so its amount comes from BestScore.
    struct Case {
        int coins, gems;
        bool best;
        size_t entries;
    } cases[] = {{40, 0, false, 1}, {0, -7, false, 1}, {40, 3, true, 3}, {0, 0, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // Without this, the entries made for the row before would still be in the record.
        store->DeleteAll();
        store->SetInt("notsendcoin", c.coins);
        store->SetInt("notsendgem", c.gems);
        store->SetInt("highscorenotsend", c.best ? 1 : 0);
        store->SetInt("BestScore", 1140);
        auto entries = Journal::Entries();
        ASSERT_EQ(entries.size(), c.entries);
        EXPECT_EQ(Journal::Entries(), entries) << "made once, then read as stored";
        int64_t coins = 0, gems = 0;
        for (const JournalEntry& e : entries) {
            if (e.what == What::Coins) coins += e.amount;
            if (e.what == What::Gems) gems += e.amount;
            if (e.what == What::BestScore) {
                EXPECT_EQ(e.amount, 1140);
            }
        }
        EXPECT_EQ(coins, c.coins);
        EXPECT_EQ(gems, c.gems);
        // Turning sums into entries must leave the sums as they were; counting the 40 again would
        // make it 80.
        EXPECT_EQ(GameData::notsendcoin(), c.coins);
        EXPECT_EQ(GameData::highscorenotsend(), c.best);
    }
    // A sum raised by something that knows only the sums is one more entry beside the others.
    store->DeleteAll();
    Journal::Add(JournalEntry::Of(What::Coins, 40));
    store->SetInt("notsendcoin", 540);
    EXPECT_EQ(Journal::Entries().size(), 2u);
    // The entry already explains 40 of the 540, so the new one carries the remaining 500.
    EXPECT_EQ(Journal::Entries()[1].amount, 500);
}

}  // namespace
