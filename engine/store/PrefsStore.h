#pragma once
// The preferences store: typed int, float and string values by key in one SQLite file.
// Every Set is its own committed transaction by the time it returns, so a crash, a kill or a
// power cut right after it never loses or half-writes the value.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PrefsEntry {
    std::string key;
    enum class Type { Int, Float, String } type = Type::Int;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

// One store per file, used from one thread (the main loop). The caller owns the store; it
// closes the file when destroyed. Write failures (disk full, file gone) are logged and the value
// is not kept; reads then return what the file still has.
class PrefsStore {
public:
    // Creates the parent folders and the file if needed. A file that is no preferences database,
    // or whose contents are damaged, is set aside untouched under a dated name beside it
    // ("prefs.sqlite.damaged-20261225-174501", said once in the log) and a fresh one started, so
    // that later progress is kept. A file this run cannot write (read-only, locked by another
    // program, a disk full at start) is read into memory: the run sees its values and keeps its
    // changes only until it ends (see ReadOnly). Returns nullptr, with the reason in *error
    // (when given) and in the log, only when none of that can be done (a folder that cannot be
    // made); the caller decides what to do.
    static std::unique_ptr<PrefsStore> Open(const std::string& filePath, std::string* error);
    // A store that lives only as long as the object: for tests and benchmarks.
    static std::unique_ptr<PrefsStore> OpenInMemory();
    // $XDG_DATA_HOME/bricks, else $HOME/.local/share/bricks.
    static std::string DefaultFolder();

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // A missing key, or one stored with another type, reads as the default; the wrong type is
    // logged once until the key is written again.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;
    bool HasKey(const std::string& key) const;

    // Setting a key replaces its value and its type.
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The writes between BeginBatch and CommitBatch form one transaction: all of them reach the
    // file or none does (a crash in between keeps none). Pairs nest; the outermost commits. A
    // batch whose write or commit fails keeps nothing of it, is logged, and CommitBatch returns
    // false. See also PrefsBatch.
    void BeginBatch();
    bool CommitBatch();

    // Every entry, sorted by key (byte order).
    std::vector<PrefsEntry> All() const;
    // A file this run may read but not write: its values are shown, changes last for the run.
    bool ReadOnly() const { return readOnly; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, CloseDatabase>;
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    static Database Connect(const std::string& name, int flags, std::string* error);
    // Why a file could not be opened as it stands.
    enum class Trouble { None, Damaged, Unwritable };
    static std::unique_ptr<PrefsStore> OpenAt(const std::string& location, bool forceReadOnly,
                                              std::string* error, Trouble* trouble);
    static bool SetAside(const std::string& location, std::string* aside, std::string* error);
    static bool CannotWrite(const std::string& location);
    static Database OpenReadOnly(const std::string& location, std::string* error);
    static bool CheckIntact(sqlite3* db, std::string* error, Trouble* trouble);
    explicit PrefsStore(Database db);
    bool Prepare(std::string* error);
    bool Read(const std::string& key, PrefsEntry* entry) const;
    bool ReadFromDisk(const std::string& key, PrefsEntry* entry) const;
    bool ReadAs(const std::string& key, PrefsEntry::Type type, PrefsEntry* entry,
                const std::string& def) const;
    void Write(const PrefsEntry& entry);
    void Run(sqlite3_stmt* statement, const std::string& what);

    // The database goes last: the statements below are finalised before it closes.
    struct Cached {
        bool present = false;
        PrefsEntry entry;
        bool typeReported = false;
    };
    mutable std::unordered_map<std::string, Cached> cache;
    Database db;
    std::string location;
    bool readOnly = false;
    int batchDepth = 0;
    bool batchFailed = false;
    Statement selectOne;
    Statement upsert;
    Statement deleteOne;
    Statement deleteEvery;
    Statement selectAll;
};

}  // namespace engine
