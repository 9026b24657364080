/*
 * Checks a SQLite-backed key/value store of ints, floats and strings through its public calls, its
 * log lines and the bytes it leaves on disk. Durability tests write through one store object, let
 * its scope end to close it, then open the same path again, so the second read can only come from
 * the file. A fixture hands each test a temporary folder and an emptied log, which is what makes
 * counting log lines meaningful. Conditions that affect a whole process, such as a kill, a file
 * size limit or a changed user, are set up in a forked child that reports through its exit status.
 */
#include "PrefsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <variant>

#include <sqlite3.h>

#include "Log.h"
#include "TempFolder.h"

using engine::Log;
using engine::LogLevel;
using engine::PrefsEntry;
using engine::PrefsStore;

namespace {

// EXPECT is used because ASSERT cannot appear in a function that returns a value. A failed open is
// therefore recorded but null is still returned, so callers need their own ASSERT_NE before using
// the store.
std::unique_ptr<PrefsStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// A file that cannot be opened gives an empty string rather than a failure. Only the named file is
// read, not the journal files SQLite may keep beside it.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// NaN compares unequal even to itself, so it gets its own branch, where two NaNs match whatever
// their payload bits. Other values compare by bytes, because == would accept 0.0f for a stored
// -0.0f.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;  // tells -0 from +0
}

// Counts since the last Log::Clear, and leaves warnings out. A test that wants the errors of one
// step clears the log just before it.
int CountErrors() {
    int count = 0;
    for (const auto& e : Log::Entries()) count += e.level == LogLevel::Error;
    return count;
}

using Value = std::variant<int, float, std::string>;

// The alternative held by the variant decides which setter and getter are used, so a literal's
// type matters: 3.0f tests floats, 3 would test ints.
struct Case {
    std::string key;
    Value value;
};

// Values at the edges of each type: the ones a lossy conversion or a text-based binding breaks.
const std::vector<Case>& EdgeValues() {
    // Built on the first call and shared afterwards. Keys must stay unique, because the round-trip
    // test compares the number of stored entries with the number of cases. The string with an
    // embedded NUL passes its length, 6 + 1 + 5 = 12, since construction from the bare literal
    // would stop at "before".
    static const std::vector<Case> cases = {
        {"int.zero", 0},
        {"int.min", std::numeric_limits<int>::min()},
        {"int.max", std::numeric_limits<int>::max()},
        {"int.minusOne", -1},
        {"float.tenth", 0.1f},
        {"float.negativeZero", -0.0f},
        {"float.max", std::numeric_limits<float>::max()},
        {"float.denormal", std::numeric_limits<float>::denorm_min()},
        {"float.infinity", std::numeric_limits<float>::infinity()},
        {"float.minusInfinity", -std::numeric_limits<float>::infinity()},
        {"float.nan", std::numeric_limits<float>::quiet_NaN()},
        {"float.whole", 3.0f},
        {"string.empty", std::string()},
        {"string.digits", std::string("12")},
        {"string.utf8", std::string("h\xc3\xa9llo \xe2\x9c\x93")},
        {"string.notUtf8", std::string("\xff\xfe bytes")},
        {"string.nul", std::string("before\0after", 12)},
        {"string.long", std::string(100000, 'x')},
    };
    return cases;
}

// get_if gives null for an alternative that is not held, so exactly one of the three setters runs.
void Store(PrefsStore& store, const Case& c) {
    if (auto* i = std::get_if<int>(&c.value)) store.SetInt(c.key, *i);
    if (auto* f = std::get_if<float>(&c.value)) store.SetFloat(c.key, *f);
    if (auto* s = std::get_if<std::string>(&c.value)) store.SetString(c.key, *s);
}

// The defaults 7 and "-" differ from the values in EdgeValues, so a getter that falls back to its
// default shows up as a mismatch. This matters most for the empty string, which a default of ""
// could not tell from a missing entry.
void ExpectStored(const PrefsStore& store, const Case& c) {
    SCOPED_TRACE(c.key);
    EXPECT_TRUE(store.HasKey(c.key));
    if (auto* i = std::get_if<int>(&c.value)) {
        EXPECT_EQ(store.GetInt(c.key, 7), *i);
    } else if (auto* f = std::get_if<float>(&c.value)) {
        EXPECT_TRUE(SameFloat(store.GetFloat(c.key, 7), *f)) << store.GetFloat(c.key, 7);
    } else {
        EXPECT_EQ(store.GetString(c.key, "-"), std::get<std::string>(c.value));
    }
}

// GoogleTest builds a new fixture object for each test, so no folder is shared. A fatal failure in
// SetUp keeps the test body from running. Stores are locals of the body and so are closed before
// the folder member is destroyed.
class PrefsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        Log::Clear();
    }
    TempFolder folder;
};

TEST_F(PrefsStoreTest, TypedValuesRoundTripAndSurviveReopening) {
    // A nested path also checks that the missing folders are made.
    const std::string path = folder / "data/nested/prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        for (const auto& c : EdgeValues()) Store(*store, c);
        for (const auto& c : EdgeValues()) ExpectStored(*store, c);
    }
    auto reopened = OpenOrFail(path);
    ASSERT_NE(reopened, nullptr);
    for (const auto& c : EdgeValues()) ExpectStored(*reopened, c);
    // Equal sizes show that reopening neither lost an entry nor brought in an extra one, which the
    // checks by key alone would not reveal.
    EXPECT_EQ(reopened->All().size(), EdgeValues().size());
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsStoreTest, MissingKeyReadsTheDefault) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    // Gives the lookalike keys below something to be confused with; in an empty store those checks
    // would pass without proving anything.
    store->SetInt("present", 1);
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", -5), -5);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("absent"), "");
    // Keys match whole and exactly: no prefix, case or trailing-space lookalikes.
    for (const char* lookalike : {"presen", "present ", "Present", "present\n"})
        EXPECT_FALSE(store->HasKey(lookalike)) << lookalike;
}

// The same number is stored three ways, as 12, 12.0f and "12". Each could be converted to the
// others without loss, so getting the default back shows that the stored type decides, not whether
// a conversion is possible.
TEST_F(PrefsStoreTest, ReadingWithAnotherTypeGivesTheDefault) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetInt("int", 12);
    store->SetFloat("float", 12.0f);
    store->SetString("string", "12");

    EXPECT_EQ(store->GetFloat("int", -1), -1);
    EXPECT_EQ(store->GetString("int", "d"), "d");
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetFloat("string", -1), -1);

    // Each key read with the wrong type is logged once, however often it is read.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(store->GetInt("string", -1), -1);
    // GetInt("string") has run four times by now, once above and three times in the loop, yet one
    // line is expected. The searched text includes "not an integer", so a message about the
    // GetFloat read of the same key would not be counted.
    int lines = 0;
    for (const auto& e : Log::Entries())
        lines += e.text.find("\"string\" holds a text, not an integer") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(Log::Contains("\"float\" holds a float, not an integer; reading -1"));
    EXPECT_TRUE(Log::Contains("\"int\" holds an integer, not a float"));

    // Writing another type replaces the old value and its type.
    store->SetString("int", "now text");
    EXPECT_EQ(store->GetInt("int", -1), -1);
    EXPECT_EQ(store->GetString("int"), "now text");
    // Still three entries: the text written to "int" took the place of the integer instead of
    // being added next to it.
    EXPECT_EQ(store->All().size(), 3u);
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAllAreDurable) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        store->DeleteKey("a");
        // Deleting a key that was never stored must be harmless; the error count at the end of the
        // test covers this call too.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("b"), 2);
    }
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->HasKey("a"));
        store->SetString("c", "x");
        store->DeleteAll();
        EXPECT_TRUE(store->All().empty());
        // The 9 is the default. "b" held 2 when this store was opened, so reading 2 here would
        // mean that DeleteAll left it visible.
        EXPECT_EQ(store->GetInt("b", 9), 9);
    }
    // The third opening proves that DeleteAll reached the file, as the second did for DeleteKey.
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->All().empty());
    // The store is still usable after being emptied.
    store->SetInt("b", 3);
    EXPECT_EQ(store->GetInt("b"), 3);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsStoreTest, KeysWithSqlMetacharactersAreStoredVerbatim) {
    const std::vector<std::string> keys = {
        "it's",
        "\"quoted\"",
        "'; DROP TABLE prefs; --",
        "a' OR '1'='1",
        "%",
        "_",
        "?1",
        ":key",
        "back\\slash",
        "",
    };
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetString("plain", "untouched");
        // Each key gets its own number, from 100 for "it's" to 109 for the empty key. A key
        // treated as a pattern, a parameter name or SQL would then read back another key's number
        // or the default -1.
        for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int>(i) + 100);
    }
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(store->GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
    // A wildcard key must not have matched or overwritten any other key.
    EXPECT_EQ(store->GetString("plain"), "untouched");
    std::vector<std::string> listed;
    for (const auto& e : store->All()) listed.push_back(e.key);
    // std::string sorts by byte, the order All is expected to use. Comparing the whole lists also
    // catches a missing, extra or doubled key among the eleven.
    std::vector<std::string> expected = keys;
    expected.push_back("plain");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
}

TEST_F(PrefsStoreTest, AllListsEveryEntrySortedByKeyWithItsType) {
    auto store = PrefsStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    store->SetString("b", "text");
    store->SetFloat("a", 0.5f);
    // "B" is byte 66 and "a" is 97, hence its place at the front. The keys are written as b, a, B,
    // c, so a listing in order of insertion would fail, as would one that treats "b" and "B" as
    // the same key.
    store->SetInt("B", 7);
    store->SetInt("c", -3);

    const auto all = store->All();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].key, "B");  // byte order: upper case sorts first
    EXPECT_EQ(all[0].type, PrefsEntry::Type::Int);
    EXPECT_EQ(all[0].intValue, 7);
    EXPECT_EQ(all[1].key, "a");
    EXPECT_EQ(all[1].type, PrefsEntry::Type::Float);
    EXPECT_EQ(all[1].floatValue, 0.5f);
    EXPECT_EQ(all[2].key, "b");
    EXPECT_EQ(all[2].type, PrefsEntry::Type::String);
    EXPECT_EQ(all[2].stringValue, "text");
    EXPECT_EQ(all[3].key, "c");
    EXPECT_EQ(all[3].intValue, -3);
}

TEST_F(PrefsStoreTest, WriteSurvivesAKillRightAfterIt) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("coins", 1);
    }
    // The store above is already closed here. An open SQLite connection must not be carried across
    // a fork, so parent and child each open their own.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No gtest in here: the child only writes and dies without any cleanup.
        auto store = PrefsStore::Open(path, nullptr);
        if (!store) _exit(3);
        store->SetInt("coins", 1234);
        store->SetString("name", "after");
        // SIGKILL cannot be caught, so no destructor closes the store and nothing still buffered
        // in the process gets written. The values read later must have left the process during the
        // Set calls themselves.
        kill(getpid(), SIGKILL);
        // Reached only if the signal did not end the process. The parent then sees a normal exit
        // and fails the test. _exit also keeps the child from running the parent's test teardown.
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "child ended with status " << status;

    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("coins"), 1234);
    EXPECT_EQ(store->GetString("name"), "after");
}

TEST_F(PrefsStoreTest, FileUsesTheWriteAheadLog) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("x", 1);
    }
    // Bytes 18 and 19 of the header are the file format versions: 2 means WAL.
    const std::string header = ReadBytes(path);
    // Fatal on purpose: the two lines after it index up to byte 19, so a shorter file must stop
    // the test here.
    ASSERT_GE(header.size(), 20u);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
}

// One way of spoiling a path. The test calls make with a folder of its own for each case, so cases
// cannot disturb each other.
struct BadFile {
    const char* name;
    // Prepares the folder and returns the path to open.
    std::function<std::string(const TempFolder&)> make;
};

TEST_F(PrefsStoreTest, UnusableFileFailsToOpenWithTheReason) {
    const BadFile cases[] = {
        {"a folder in the way",
         [](const TempFolder& f) {
             std::filesystem::create_directory(f / "prefs.db");
             return f / "prefs.db";
         }},
        {"a parent that is a file",
         [](const TempFolder& f) {
             // The temporary stream is destroyed at the end of this statement, which flushes and
             // closes the file before the path is returned.
             std::ofstream(f / "blocker") << "x";
             return f / "blocker/prefs.db";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        const std::string path = c.make(own);
        // A folder or a path that does not exist reads as empty, so the comparison after the open
        // also works where there is no regular file to read.
        auto bytes = [&] {
            return std::filesystem::is_regular_file(path) ? ReadBytes(path) : std::string();
        };
        const std::string before = bytes();
        Log::Clear();
        std::string error;
        EXPECT_EQ(PrefsStore::Open(path, &error), nullptr);
        EXPECT_TRUE(bytes() == before) << "a refused file is written to";
        EXPECT_NE(error.find(path), std::string::npos) << error;
        // The message must hold at least six characters beyond the path, so that repeating the
        // path alone does not count as giving a reason.
        EXPECT_GT(error.size(), path.size() + 5) << error;
        EXPECT_EQ(CountErrors(), 1);
        // Without a place for the reason it still fails cleanly.
        EXPECT_EQ(PrefsStore::Open(path, nullptr), nullptr);
    }
}

TEST_F(PrefsStoreTest, ADamagedFileIsSetAsideAndANewRecordKeepsLaterProgress) {
    const BadFile cases[] = {
        {"not a database",
         [](const TempFolder& f) {
             std::ofstream(f / "prefs.db", std::ios::binary)
                 << std::string(8192, 'j') << "this is not a database";
             return f / "prefs.db";
         }},
        {"damaged pages",
         [](const TempFolder& f) {
             const std::string path = f / "prefs.db";
             {
                 // The inner scope closes the store before the bytes are read. As the last
                 // connection closes, SQLite moves the write-ahead log into the main file, so the
                 // damage below hits real table pages.
                 auto store = PrefsStore::Open(path, nullptr);
                 if (!store) {
                     // The lambda returns a string, so a fatal ASSERT is not possible here. The
                     // failure is recorded and the path returned anyway.
                     ADD_FAILURE() << "cannot make the file to damage";
                     return path;
                 }
                 for (int i = 0; i < 300; ++i)
                     store->SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Keep the header and schema page, scramble the table's pages behind them. The
             // header says rollback journal, so switching it to WAL would rewrite it.
             std::string bytes = ReadBytes(path);
             bytes[18] = bytes[19] = 1;
             // Keeps the low byte of i * 31: offset 4096 gives 126976, which is 496 * 256, so 0,
             // followed by 31, 62 and so on. The pattern is fixed, so the damage is the same on
             // each run.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
             std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
             return path;
         }},
    };
    namespace fs = std::filesystem;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder own;
        const std::string path = c.make(own);
        const std::string before = ReadBytes(path);
        // Cleared after make, because making the damaged file opens a store of its own whose log
        // lines must not enter the count.
        Log::Clear();
        {
            std::string error;
            auto store = PrefsStore::Open(path, &error);
            ASSERT_NE(store, nullptr) << error;
            EXPECT_FALSE(store->ReadOnly());
            EXPECT_TRUE(store->All().empty());
            store->SetInt("Coin", 19);
        }
        EXPECT_EQ(CountErrors(), 1) << "said once";
        std::vector<fs::path> aside;
        for (const auto& e : fs::directory_iterator(own.path))
            if (e.path().filename().string().rfind("prefs.db.damaged-", 0) == 0)
                aside.push_back(e.path());
        // Must be fatal, since aside[0] is used from here on. The expected name length is 17 for
        // the prefix plus 15 for eight digits, a dash and six digits, 32 in all.
        ASSERT_EQ(aside.size(), 1u);
        // prefs.db.damaged-YYYYMMDD-HHMMSS, byte for byte the file it was.
        EXPECT_EQ(aside[0].filename().string().size(),
                  std::string("prefs.db.damaged-").size() + 15);
        EXPECT_TRUE(ReadBytes(aside[0].string()) == before);
        bool said = false;
        for (const auto& e : Log::Entries())
            said = said || e.text.find(aside[0].string()) != std::string::npos;
        EXPECT_TRUE(said);
        // The next start finds the new record as it was left.
        auto again = OpenOrFail(path);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetInt("Coin"), 19);
    }
}

TEST_F(PrefsStoreTest, ALockedFileIsShownReadOnly) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coin", 1234);
    }
    // Another program holds the file locked for as long as it runs.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "INSERT INTO prefs VALUES ('x', 0, 1); COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::Clear();
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    // Closed only after the open under test, which has to meet the lock, and before the ASSERT,
    // which could otherwise leave the test with the connection still open.
    sqlite3_close(other);
    ASSERT_NE(store, nullptr) << error;
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("Coin"), 1234);
    EXPECT_EQ(CountErrors(), 0);
}

TEST_F(PrefsStoreTest, ADiskFullAtStartShowsTheRecordReadOnly) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coin", 1234);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // No gtest in here. Not one more byte may be written: the disk is full.
        signal(SIGXFSZ, SIG_IGN);
        // A limit of zero makes writes to files fail. The kernel also sends SIGXFSZ, which would
        // end the process unless ignored first. The limit covers the whole process, so it is set
        // in the child only.
        rlimit none{0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(3);
        auto store = PrefsStore::Open(path, nullptr);
        if (!store) _exit(4);
        if (!store->ReadOnly()) _exit(5);
        _exit(store->GetInt("Coin") == 1234 ? 0 : 6);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit code tells which step failed: 3 the limit, 4 the open, 5 the read-only mark, 6 the
    // value. The printed status is the raw wait status, which on Linux holds the code times 256,
    // so 5 appears as 1280.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

TEST_F(PrefsStoreTest, ABatchReachesTheFileWholeOrNotAtAll) {
    const std::string path = folder / "prefs.db";
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    store->SetInt("Coin", 1);
    // Opens a second store on the same path, which sees only what has been committed. -1 means the
    // key is absent and -2 that the file could not be opened, so neither is mistaken for a stored
    // number.
    auto onDisk = [&](const char* key) {
        auto reader = PrefsStore::Open(path, nullptr);
        return reader ? reader->GetInt(key, -1) : -2;
    };
    store->BeginBatch();
    store->SetInt("Coin", 20);
    store->BeginBatch();  // a nested pair joins the outer one
    store->SetInt("notsendcoin", 19);
    // The inner commit reports success although it writes nothing yet; the two onDisk checks below
    // show that the outer commit does the writing.
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_EQ(store->GetInt("Coin"), 20) << "the run sees its own writes at once";
    EXPECT_EQ(onDisk("Coin"), 1) << "nothing is on disk before the outer commit";
    EXPECT_EQ(onDisk("notsendcoin"), -1);
    EXPECT_TRUE(store->CommitBatch());
    EXPECT_EQ(onDisk("Coin"), 20);
    EXPECT_EQ(onDisk("notsendcoin"), 19);
    Log::Clear();
    // Both batches are closed by now, so this commit has no partner and is expected to return
    // false and log one error.
    EXPECT_FALSE(store->CommitBatch()) << "one commit too many";
    EXPECT_EQ(CountErrors(), 1);
}

// Runs `check` as a user who may not write the file: in a child that gives up root, because
// root writes a file whatever its mode says. False when the check failed (it says why).
bool AsReader(const std::function<bool()>& check) {
    // Without root the check runs in this process. With root it runs in a child, so whatever it
    // changes in captured variables or the log is lost to the caller; only its true or false comes
    // back.
    if (geteuid() != 0) return check();
    const pid_t child = fork();
    if (child == -1) return false;
    if (child == 0) {
        // No gtest in here: the check reports on standard error.
        const uid_t nobody = 65534;
        // The group goes first, because a process that has given up root may no longer change it.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PrefsStoreTest, ReadOnlyFileShowsWhatItHoldsAndKeepsNoChange) {
    const std::string path = folder / "prefs.db";
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("Coin", 1234);
        store->SetString("NickName", "Ace");
    }
    namespace fs = std::filesystem;
    // The reader in the child may be neither owner nor group, and needs execute permission on the
    // folder to reach the file inside. Write permission stays with the owner.
    fs::permissions(folder.path, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = ReadBytes(path);

    // The check prints its reason and returns false instead of using EXPECT, since a failure
    // recorded in a forked child would never reach the parent's results.
    EXPECT_TRUE(AsReader([&] {
        Log::Clear();
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        auto fail = [](const std::string& why) {
            std::fprintf(stderr, "read-only store: %s\n", why.c_str());
            return false;
        };
        if (!store) return fail("refused: " + error);
        if (!store->ReadOnly()) return fail("not marked read-only");
        if (store->GetInt("Coin") != 1234 || store->GetString("NickName") != "Ace")
            return fail("the stored values are not shown");
        // The run goes on with its own changes; the file keeps none of them.
        store->SetInt("Coin", 5);
        store->DeleteKey("NickName");
        if (store->GetInt("Coin") != 5 || store->HasKey("NickName"))
            return fail("the run does not see its own changes");
        // Two changes were made above, a set and a delete, yet the notice must appear exactly
        // once, and not as an error.
        int said = 0;
        for (const auto& e : Log::Entries())
            said += e.text.find("changes will not be kept") != std::string::npos;
        if (said != 1) return fail("said " + std::to_string(said) + " times");
        if (CountErrors() != 0) return fail("errors logged");
        return true;
    }));
    EXPECT_TRUE(ReadBytes(path) == before);
    // The file must be writable again before the last open. Reading 1234 there, not 5, shows that
    // the change made while read-only was dropped.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("Coin"), 1234);
}

// Puts an environment variable back when the scope ends, including when a test stops early. The
// name is kept as a pointer, so it must outlive the object, as the string literals used here do.
class ScopedEnv {
public:
    explicit ScopedEnv(const char* name) : name(name) {
        // Copied into a string because a later setenv may invalidate the pointer that getenv
        // returned.
        if (const char* v = std::getenv(name)) saved = v;
    }
    ~ScopedEnv() {
        // Tests whether there was a value, not whether it was empty: a variable that was set to ""
        // comes back as "", and one that was not set is removed.
        if (saved)
            setenv(name, saved->c_str(), 1);
        else
            unsetenv(name);
    }
    void Set(const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::optional<std::string> saved;
};

// The table covers a trailing slash, which must not be doubled, and three settings that fall back
// to the home folder: unset, empty and relative. A null in the table means unset, which Set
// handles separately from "".
TEST(PrefsStoreFolderTest, DefaultFolderFollowsXdgDataHome) {
    struct {
        const char* xdgDataHome;
        const char* home;
        const char* expected;
    } const cases[] = {
        {"/xdg/data", "/home/u", "/xdg/data/bricks"},
        {"/xdg/data/", "/home/u", "/xdg/data/bricks"},
        {nullptr, "/home/u", "/home/u/.local/share/bricks"},
        {"", "/home/u", "/home/u/.local/share/bricks"},
        {"relative/data", "/home/u", "/home/u/.local/share/bricks"},
    };
    ScopedEnv xdg("XDG_DATA_HOME");
    ScopedEnv home("HOME");
    for (const auto& c : cases) {
        xdg.Set(c.xdgDataHome);
        home.Set(c.home);
        EXPECT_EQ(PrefsStore::DefaultFolder(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    }
}

}  // namespace
