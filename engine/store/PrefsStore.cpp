#include "store/PrefsStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sstream>
#include <system_error>

#include "core/Log.h"

namespace engine {

namespace {

// Type tags as stored in the file: never renumber them.
constexpr int kTagInt = 0;
constexpr int kTagFloat = 1;
constexpr int kTagString = 2;

#ifdef __EMSCRIPTEN__
// In the browser only the database file is kept, and each of its syncs reaches IndexedDB whole
// (BrowserStorage): the rollback journal only has to undo, so it stays in memory.
constexpr const char* kJournalMode = "memory";
constexpr const char* kJournalPragma = "PRAGMA journal_mode=MEMORY";
#else
constexpr const char* kJournalMode = "wal";
constexpr const char* kJournalPragma = "PRAGMA journal_mode=WAL";
#endif

// STRICT keeps every value in the storage class it was bound with (a string "12" stays text);
// the type column says which getter may read it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL CHECK (type IN (0, 1, 2)),"
    " value ANY"
    ") STRICT, WITHOUT ROWID";

// Statements are shared for the store's life: whatever path a call takes, the statement must be
// reset and unbound before the next call uses it.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement;
};

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_STATIC: the text outlives the step that reads it, so no copy is needed.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8) == SQLITE_OK;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

const char* TypeName(PrefsEntry::Type type) {
    switch (type) {
        case PrefsEntry::Type::Int:
            return "an integer";
        case PrefsEntry::Type::Float:
            return "a float";
        case PrefsEntry::Type::String:
            return "a text";
    }
    return "a value";
}

std::string FloatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

int TagOf(PrefsEntry::Type type) {
    switch (type) {
        case PrefsEntry::Type::Int:
            return kTagInt;
        case PrefsEntry::Type::Float:
            return kTagFloat;
        case PrefsEntry::Type::String:
            return kTagString;
    }
    return kTagString;
}

// Reads the type tag at `column` and the value after it. A row that another program left in a
// shape we never write (a 64-bit integer, a blob, an unknown tag) is refused, not guessed at.
bool DecodeValue(sqlite3_stmt* statement, int column, PrefsEntry* entry) {
    const int tag = sqlite3_column_int(statement, column);
    const int storage = sqlite3_column_type(statement, column + 1);
    if (tag == kTagInt && storage == SQLITE_INTEGER) {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column + 1);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return false;
        entry->type = PrefsEntry::Type::Int;
        entry->intValue = static_cast<int>(value);
        return true;
    }
    if (tag == kTagFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        entry->type = PrefsEntry::Type::Float;
        entry->floatValue = static_cast<float>(sqlite3_column_double(statement, column + 1));
        return true;
    }
    if (tag == kTagFloat && storage == SQLITE_NULL) {
        // SQLite has no NaN: we store it as NULL.
        entry->type = PrefsEntry::Type::Float;
        entry->floatValue = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (tag == kTagString && storage == SQLITE_TEXT) {
        entry->type = PrefsEntry::Type::String;
        entry->stringValue = ColumnText(statement, column + 1);
        return true;
    }
    return false;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = message != nullptr ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// Runs a one-row pragma and returns its text, or false with the reason.
bool QueryText(sqlite3* db, const char* sql, std::string* result, std::string* error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return false;
    }
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) *result = ColumnText(raw, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return home;
    const passwd* user = getpwuid(getuid());
    if (user != nullptr && user->pw_dir != nullptr) return user->pw_dir;
    return {};
}

}  // namespace

void PrefsStore::CloseDatabase::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void PrefsStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

PrefsStore::PrefsStore(Database db) : db(std::move(db)) {}
PrefsStore::~PrefsStore() = default;

std::unique_ptr<PrefsStore> PrefsStore::Open(const std::string& filePath, std::string* error) {
    std::string reason;
    if (filePath.empty()) reason = "no preferences file given";

    std::filesystem::path path(filePath);
    if (reason.empty() && path.has_parent_path()) {
        std::error_code failure;
        std::filesystem::create_directories(path.parent_path(), failure);
        if (failure)
            reason =
                "cannot create folder " + path.parent_path().string() + ": " + failure.message();
    }
    if (reason.empty()) {
        // A file called ":memory:" would otherwise be taken for a store that is never written.
        const std::string location = filePath[0] == ':' ? "./" + filePath : filePath;
        Trouble trouble = Trouble::None;
        if (auto store = OpenAt(location, false, &reason, &trouble)) return store;
        std::string aside, why;
        if (trouble == Trouble::Damaged && SetAside(location, &aside, &why)) {
            // A damaged record would otherwise stop every later run from saving anything.
            Log::Error("preferences " + filePath + ": " + reason + "; set aside as " + aside +
                       ", and a new record started");
            Trouble again = Trouble::None;
            if (auto store = OpenAt(location, false, &reason, &again)) return store;
        } else if (trouble == Trouble::Damaged) {
            reason += "; it cannot be set aside: " + why;
        } else if (trouble == Trouble::Unwritable) {
            std::string readOnlyReason;
            Trouble again = Trouble::None;
            if (auto store = OpenAt(location, true, &readOnlyReason, &again)) {
                Log::Warning("preferences " + filePath + ": " + reason);
                return store;
            }
        }
    }
    reason = "preferences " + filePath + ": " + reason;
    Log::Error(reason);
    if (error != nullptr) *error = reason;
    return nullptr;
}

bool PrefsStore::SetAside(const std::string& location, std::string* aside, std::string* error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string name = location + ".damaged-" + stamp;
    // Two damaged files within one second keep both.
    for (int n = 2; std::filesystem::exists(name); ++n)
        name = location + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code failure;
    std::filesystem::rename(location, name, failure);
    if (failure) {
        *error = failure.message();
        return false;
    }
    // The write-ahead log belongs to the damaged file; the new one must not read it.
    std::error_code ignored;
    if (std::filesystem::exists(location + "-wal"))
        std::filesystem::rename(location + "-wal", name + "-wal", ignored);
    std::filesystem::remove(location + "-shm", ignored);
    *aside = name;
    return true;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenInMemory() {
    std::string reason;
    Trouble trouble = Trouble::None;
    auto store = OpenAt(":memory:", false, &reason, &trouble);
    if (!store) Log::Error("preferences in memory: " + reason);
    return store;
}

PrefsStore::Database PrefsStore::Connect(const std::string& name, int flags, std::string* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    // Even a failed open hands back a handle that must be closed.
    Database db(raw);
    if (rc != SQLITE_OK) {
        *error = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    // Another instance of the game on the same folder holds the lock only for one short write.
    sqlite3_busy_timeout(db.get(), 200);
    return db;
}

std::unique_ptr<PrefsStore> PrefsStore::OpenAt(const std::string& location, bool forceReadOnly,
                                               std::string* error, Trouble* trouble) {
    const bool memory = location == ":memory:";
    const bool exists = !memory && ::access(location.c_str(), F_OK) == 0;
    const bool readOnly = !memory && (forceReadOnly || CannotWrite(location));
    Database db = readOnly ? OpenReadOnly(location, error)
                           : Connect(location, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    // A file that is there but cannot be opened for writing may still be read.
    auto cannotWrite = [&] {
        if (exists && !readOnly) *trouble = Trouble::Unwritable;
        return nullptr;
    };
    if (!db) return cannotWrite();

    // The check comes before anything that writes (the journal mode rewrites the header), so a
    // file that is refused is left byte for byte as it was. The file is tiny: a full page check
    // on every start costs nothing and catches a damaged file before the game reads half of it.
    // Its first read also tells a file that is no database at all.
    if (!memory && !CheckIntact(db.get(), error, trouble)) {
        if (*trouble == Trouble::Unwritable && readOnly) *trouble = Trouble::None;
        return nullptr;
    }

    if (readOnly) {
        // The run shows what the file holds and plays on with a copy in memory: nothing it
        // changes can reach the file, and the game never reads back a write that was lost.
        Database copy = Connect(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
        if (!copy) return nullptr;
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db.get(), "main");
        const int rc = backup ? sqlite3_backup_step(backup, -1) : SQLITE_ERROR;
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            *error = std::string("cannot read the file: ") + sqlite3_errmsg(copy.get());
            return nullptr;
        }
        db = std::move(copy);
        Log::Warning("preferences " + location +
                     ": the file is read-only; this run shows what it holds, and changes will "
                     "not be kept");
    } else if (!memory) {
        // WAL with synchronous=FULL makes every commit reach the disk before the write returns,
        // and a torn write can never damage what was committed before it.
        std::string mode;
        if (!QueryText(db.get(), kJournalPragma, &mode, error)) return cannotWrite();
        if (mode != kJournalMode)
            Log::Warning("preferences " + location + ": journal mode is " + mode + ", not " +
                         kJournalMode);
        if (!Exec(db.get(), "PRAGMA synchronous=FULL", error)) return cannotWrite();
    }
    if (!Exec(db.get(), kSchema, error)) return readOnly ? nullptr : cannotWrite();

    std::unique_ptr<PrefsStore> store(new PrefsStore(std::move(db)));
    store->location = location;
    store->readOnly = readOnly;
    if (!store->Prepare(error)) {
        // Tables of some other program's shape.
        if (exists) *trouble = Trouble::Damaged;
        return nullptr;
    }
    return store;
}

bool PrefsStore::CannotWrite(const std::string& location) {
    // Only a file that is there can be read-only; a missing one is made. Writing needs the folder
    // too, for the write-ahead log beside the file.
    if (::access(location.c_str(), F_OK) != 0) return false;
    std::filesystem::path folder = std::filesystem::path(location).parent_path();
    if (folder.empty()) folder = ".";
    return ::access(location.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK) != 0;
}

PrefsStore::Database PrefsStore::OpenReadOnly(const std::string& location, std::string* error) {
    // A URI, so that the path's own '?', '#' and '%' stay part of the name.
    std::string uri = "file:";
    for (char c : std::filesystem::absolute(location).string()) {
        if (c == '?' || c == '#' || c == '%') {
            static const char hex[] = "0123456789abcdef";
            uri += '%';
            uri += hex[(c >> 4) & 15];
            uri += hex[c & 15];
        } else {
            uri += c;
        }
    }
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // A plain read-only open sees a write-ahead log that a game still running keeps; without the
    // rights to share that log, the file is read as it stands on disk.
    if (Database db = Connect(uri + "?mode=ro", flags, error)) {
        std::string check;
        if (QueryText(db.get(), "PRAGMA schema_version", &check, error)) return db;
    }
    return Connect(uri + "?mode=ro&immutable=1", flags, error);
}

bool PrefsStore::CheckIntact(sqlite3* db, std::string* error, Trouble* trouble) {
    std::string check;
    if (!QueryText(db, "PRAGMA quick_check", &check, error)) {
        // Locked by another program, or no database at all.
        const int code = sqlite3_errcode(db) & 0xff;
        *trouble = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ? Trouble::Damaged
                                                                   : Trouble::Unwritable;
        return false;
    }
    if (check == "ok") return true;
    // The report lists every bad page; its first lines are enough to say why.
    for (char& c : check)
        if (c == '\n') c = ' ';
    if (check.size() > 160) check = check.substr(0, 160) + "...";
    *error = "the file is damaged (" + check + ")";
    *trouble = Trouble::Damaged;
    return false;
}

bool PrefsStore::Prepare(std::string* error) {
    struct {
        Statement* statement;
        const char* sql;
    } const statements[] = {
        {&selectOne, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&upsert,
         "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&deleteOne, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteEvery, "DELETE FROM prefs"},
        {&selectAll, "SELECT key, type, value FROM prefs ORDER BY key"},
    };
    for (const auto& s : statements) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db.get(), s.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        s.statement->reset(raw);
        if (rc != SQLITE_OK) {
            *error = sqlite3_errmsg(db.get());
            return false;
        }
    }
    return true;
}

bool PrefsStore::Read(const std::string& key, PrefsEntry* entry) const {
    // Reads are served from what this store last read or wrote: every write goes through it,
    // so the copy is never stale, and a value asked for on every bounce costs no query.
    if (auto it = cache.find(key); it != cache.end()) {
        if (!it->second.present) return false;
        *entry = it->second.entry;
        return true;
    }
    bool found = ReadFromDisk(key, entry);
    cache[key] = {found, found ? *entry : PrefsEntry{}};
    return found;
}

bool PrefsStore::ReadFromDisk(const std::string& key, PrefsEntry* entry) const {
    sqlite3_stmt* statement = selectOne.get();
    StatementUse use(statement);
    if (!BindText(statement, 1, key)) {
        Log::Error("preferences: cannot read \"" + key + "\": " + sqlite3_errmsg(db.get()));
        return false;
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::Error("preferences: cannot read \"" + key + "\": " + sqlite3_errmsg(db.get()));
        return false;
    }
    if (!DecodeValue(statement, 0, entry)) {
        Log::Warning("preferences: the stored value of \"" + key + "\" is unreadable");
        return false;
    }
    return true;
}

bool PrefsStore::ReadAs(const std::string& key, PrefsEntry::Type type, PrefsEntry* entry,
                        const std::string& def) const {
    if (!Read(key, entry)) return false;
    if (entry->type == type) return true;
    // Said once until the key is written again: the game reads some values every frame.
    Cached& cached = cache[key];
    if (!cached.typeReported) {
        cached.typeReported = true;
        Log::Warning("preferences: \"" + key + "\" holds " + TypeName(entry->type) + ", not " +
                     TypeName(type) + "; reading " + def);
    }
    return false;
}

int PrefsStore::GetInt(const std::string& key, int def) const {
    PrefsEntry entry;
    if (!ReadAs(key, PrefsEntry::Type::Int, &entry, std::to_string(def))) return def;
    return entry.intValue;
}

float PrefsStore::GetFloat(const std::string& key, float def) const {
    PrefsEntry entry;
    if (!ReadAs(key, PrefsEntry::Type::Float, &entry, FloatText(def))) return def;
    return entry.floatValue;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& def) const {
    PrefsEntry entry;
    if (!ReadAs(key, PrefsEntry::Type::String, &entry, "\"" + def + "\"")) return def;
    return entry.stringValue;
}

bool PrefsStore::HasKey(const std::string& key) const {
    sqlite3_stmt* statement = selectOne.get();
    StatementUse use(statement);
    return BindText(statement, 1, key) && sqlite3_step(statement) == SQLITE_ROW;
}

void PrefsStore::SetInt(const std::string& key, int value) {
    PrefsEntry entry;
    entry.key = key;
    entry.type = PrefsEntry::Type::Int;
    entry.intValue = value;
    Write(entry);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    PrefsEntry entry;
    entry.key = key;
    entry.type = PrefsEntry::Type::Float;
    entry.floatValue = value;
    Write(entry);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    PrefsEntry entry;
    entry.key = key;
    entry.type = PrefsEntry::Type::String;
    entry.stringValue = value;
    Write(entry);
}

void PrefsStore::Write(const PrefsEntry& entry) {
    cache.erase(entry.key);
    sqlite3_stmt* statement = upsert.get();
    StatementUse use(statement);
    bool bound = BindText(statement, 1, entry.key) &&
                 sqlite3_bind_int(statement, 2, TagOf(entry.type)) == SQLITE_OK;
    switch (entry.type) {
        case PrefsEntry::Type::Int:
            bound = bound && sqlite3_bind_int(statement, 3, entry.intValue) == SQLITE_OK;
            break;
        case PrefsEntry::Type::Float:
            bound =
                bound && (std::isnan(entry.floatValue)
                              ? sqlite3_bind_null(statement, 3)
                              : sqlite3_bind_double(statement, 3, entry.floatValue)) == SQLITE_OK;
            break;
        case PrefsEntry::Type::String:
            bound = bound && BindText(statement, 3, entry.stringValue);
            break;
    }
    if (!bound) {
        Log::Error("preferences: cannot save \"" + entry.key + "\": " + sqlite3_errmsg(db.get()));
        return;
    }
    Run(statement, "save \"" + entry.key + "\"");
}

void PrefsStore::DeleteKey(const std::string& key) {
    cache.erase(key);
    sqlite3_stmt* statement = deleteOne.get();
    StatementUse use(statement);
    if (!BindText(statement, 1, key)) {
        Log::Error("preferences: cannot delete \"" + key + "\": " + sqlite3_errmsg(db.get()));
        return;
    }
    Run(statement, "delete \"" + key + "\"");
}

void PrefsStore::DeleteAll() {
    cache.clear();
    sqlite3_stmt* statement = deleteEvery.get();
    StatementUse use(statement);
    Run(statement, "delete all keys");
}

void PrefsStore::Run(sqlite3_stmt* statement, const std::string& what) {
    // Outside a transaction each statement commits on its own: when step returns DONE the
    // change is on disk.
    if (sqlite3_step(statement) == SQLITE_DONE) return;
    Log::Error("preferences " + location + ": cannot " + what + ": " + sqlite3_errmsg(db.get()));
    if (batchDepth > 0) batchFailed = true;
}

void PrefsStore::BeginBatch() {
    if (batchDepth++ > 0) return;
    batchFailed = false;
    std::string error;
    if (!Exec(db.get(), "BEGIN IMMEDIATE", &error)) {
        Log::Error("preferences " + location + ": cannot start a batch: " + error);
        batchFailed = true;
    }
}

bool PrefsStore::CommitBatch() {
    if (batchDepth == 0) {
        Log::Error("preferences: a batch was committed that was never begun");
        return false;
    }
    if (--batchDepth > 0) return !batchFailed;
    std::string error;
    if (!batchFailed && Exec(db.get(), "COMMIT", &error)) return true;
    if (!batchFailed)
        Log::Error("preferences " + location + ": cannot commit a batch: " + error);
    std::string ignored;
    Exec(db.get(), "ROLLBACK", &ignored);
    // What this store remembers of the batch's writes never reached the file.
    cache.clear();
    batchFailed = false;
    return false;
}

std::vector<PrefsEntry> PrefsStore::All() const {
    std::vector<PrefsEntry> entries;
    sqlite3_stmt* statement = selectAll.get();
    StatementUse use(statement);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        PrefsEntry entry;
        entry.key = ColumnText(statement, 0);
        if (DecodeValue(statement, 1, &entry))
            entries.push_back(std::move(entry));
        else
            Log::Warning("preferences: the stored value of \"" + entry.key + "\" is unreadable");
    }
    if (rc != SQLITE_DONE)
        Log::Error("preferences: cannot list the keys: " + std::string(sqlite3_errmsg(db.get())));
    return entries;
}

std::string PrefsStore::DefaultFolder() {
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return (std::filesystem::path(data) / "bricks").string();
    const std::string home = HomeFolder();
    if (home.empty()) {
        Log::Warning("no home folder: keeping the game's data in ./bricks");
        return "bricks";
    }
    return (std::filesystem::path(home) / ".local/share/bricks").string();
}

}  // namespace engine
