#include <emscripten.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/Log.h"
#include "store/BrowserStorage.h"

namespace engine {

namespace {
// The size of one stored piece of a database file; the page's script (pre.js) uses the same.
constexpr sqlite3_int64 kPiece = 4096;

// A database file kept in IndexedDB, for the page's life (a file closed and opened again keeps
// what is still on its way).
struct KeptFile {
    std::string name;
    // The pieces changed since IndexedDB last confirmed them, each with the write that carries
    // it (0: none has yet). Every write carries all of them, so whichever write IndexedDB
    // confirms, the stored file is whole at that commit.
    std::map<sqlite3_int64, int> pending;
    bool resized = false;  // the file shrank since the last write
};

// One file of the default VFS (the in-memory file system) with its pieces tracked; the real
// file's state follows this header in the same allocation.
struct alignas(8) StoredFile {
    sqlite3_file base;
    KeptFile* kept;  // null for what SQLite needs only for the run (journals, temporary files)
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs storedVfs;
sqlite3_io_methods storedMethods;
std::map<std::string, KeptFile> keptFiles;  // by name; entries never move
std::map<int, KeptFile*> writes;            // begun and not yet confirmed, by number
int lastWrite = 0;
bool refusedSaid = false, noStorageSaid = false;
double slowestMs = 0, latestMs = 0;

StoredFile* Stored(sqlite3_file* f) {
    return reinterpret_cast<StoredFile*>(f);
}

// clang-format off
// 1 when the record held this file at start, 0 when it did not, -1 when the page has no storage.
EM_JS(int, StoreHolds, (const char* name), {
    const r = Module.bricksRecord;
    return r ? r.holds(UTF8ToString(name)) : -1;
});
// Begins the IndexedDB transaction of one commit: the pieces at `index` (their bytes one after
// another in `data`, the last one cut at the file's size) and the size. 0 when there is no storage.
EM_JS(int, StoreWrite, (const char* name, int number, const uint8_t* data, const int* index,
                        int count, double size), {
    const r = Module.bricksRecord;
    if (!r) return 0;
    const pieces = [];
    for (let i = 0; i < count; ++i) {
        const at = HEAP32[(index >> 2) + i];
        const length = Math.min(r.piece, size - at * r.piece);
        pieces.push([at, HEAPU8.slice(data + i * r.piece, data + i * r.piece + length)]);
    }
    return r.write(UTF8ToString(name), number, pieces, size);
});
// clang-format on

void MarkPieces(KeptFile& file, sqlite3_int64 from, sqlite3_int64 to) {
    for (sqlite3_int64 p = from / kPiece; p * kPiece < to; ++p) file.pending[p] = 0;
}

// Sends what the commit that just synced the file changed; nothing when it changed nothing.
void Send(KeptFile& file, sqlite3_file* real) {
    bool changed = file.resized;
    for (const auto& [piece, carrier] : file.pending) changed = changed || carrier == 0;
    if (!changed) return;
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) {
        Log::Error("The record's file cannot be measured; its last commit is not stored");
        return;
    }
    std::vector<int> index;
    std::vector<uint8_t> data;
    for (auto it = file.pending.begin(); it != file.pending.end();) {
        if (it->first * kPiece >= size) {
            it = file.pending.erase(it);
            continue;
        }
        const sqlite3_int64 length = std::min(kPiece, size - it->first * kPiece);
        data.resize(data.size() + kPiece);
        uint8_t* at = data.data() + data.size() - kPiece;
        if (real->pMethods->xRead(real, at, static_cast<int>(length), it->first * kPiece) !=
            SQLITE_OK) {
            Log::Error("The record's file cannot be read back; its last commit is not stored");
            return;
        }
        index.push_back(static_cast<int>(it->first));
        ++it;
    }
    const int number = ++lastWrite;
    if (!StoreWrite(file.name.c_str(), number, data.data(), index.data(),
                    static_cast<int>(index.size()), static_cast<double>(size))) {
        if (!noStorageSaid)
            Log::Warning("The browser gives this page no storage: progress lasts until it closes");
        noStorageSaid = true;
        file.pending.clear();
        file.resized = false;
        return;
    }
    for (auto& [piece, carrier] : file.pending) carrier = number;
    file.resized = false;
    writes[number] = &file;
}

int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 offset) {
    StoredFile* s = Stored(f);
    const int rc = s->real()->pMethods->xWrite(s->real(), p, n, offset);
    if (rc == SQLITE_OK && s->kept && n > 0) MarkPieces(*s->kept, offset, offset + n);
    return rc;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    StoredFile* s = Stored(f);
    const int rc = s->real()->pMethods->xTruncate(s->real(), size);
    if (rc != SQLITE_OK || !s->kept) return rc;
    KeptFile& file = *s->kept;
    file.pending.erase(file.pending.lower_bound((size + kPiece - 1) / kPiece), file.pending.end());
    // The piece the file now ends in is shorter than the stored one.
    if (size % kPiece != 0) file.pending[size / kPiece] = 0;
    file.resized = true;
    return rc;
}

// SQLite's commit point: the commit is complete in the file, and goes to IndexedDB now.
int Sync(sqlite3_file* f, int flags) {
    StoredFile* s = Stored(f);
    const int rc = s->real()->pMethods->xSync(s->real(), flags);
    if (rc == SQLITE_OK && s->kept) Send(*s->kept, s->real());
    return rc;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    StoredFile* s = Stored(f);
    s->kept = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, s->real(), flags, outFlags);
    if (s->real()->pMethods == nullptr) {
        s->base.pMethods = nullptr;
        return rc;
    }
    if (storedMethods.iVersion == 0) {
        // The same calls as the real file's, each passed to it, but for those that change it.
        storedMethods = *s->real()->pMethods;
#define BRICKS_PASS(name, ret, params, args) \
    storedMethods.name = [] params -> ret { return Stored(f)->real()->pMethods->name args; };
        BRICKS_PASS(xRead, int, (sqlite3_file * f, void* p, int n, sqlite3_int64 o),
                    (Stored(f)->real(), p, n, o))
        BRICKS_PASS(xFileSize, int, (sqlite3_file * f, sqlite3_int64 * n), (Stored(f)->real(), n))
        BRICKS_PASS(xLock, int, (sqlite3_file * f, int l), (Stored(f)->real(), l))
        BRICKS_PASS(xUnlock, int, (sqlite3_file * f, int l), (Stored(f)->real(), l))
        BRICKS_PASS(xCheckReservedLock, int, (sqlite3_file * f, int* r), (Stored(f)->real(), r))
        BRICKS_PASS(xFileControl, int, (sqlite3_file * f, int op, void* a),
                    (Stored(f)->real(), op, a))
        BRICKS_PASS(xSectorSize, int, (sqlite3_file * f), (Stored(f)->real()))
        BRICKS_PASS(xDeviceCharacteristics, int, (sqlite3_file * f), (Stored(f)->real()))
#undef BRICKS_PASS
        storedMethods.xClose = [](sqlite3_file* f) {
            return Stored(f)->real()->pMethods->xClose(Stored(f)->real());
        };
        storedMethods.xWrite = &Write;
        storedMethods.xTruncate = &Truncate;
        storedMethods.xSync = &Sync;
        // No shared memory and no memory maps: every change goes through xWrite, where it is
        // seen (and a write-ahead log of an older record keeps its index on the heap).
        storedMethods.iVersion = 1;
    }
    s->base.pMethods = &storedMethods;
    if (name == nullptr || (flags & SQLITE_OPEN_MAIN_DB) == 0) return rc;

    auto [it, first] = keptFiles.try_emplace(name);
    s->kept = &it->second;
    if (first) {
        it->second.name = name;
        // A file the stored record does not hold yet (a new one, or one brought over from the
        // older storage) goes out whole with its first commit.
        sqlite3_int64 size = 0;
        if (StoreHolds(name) == 0 && s->real()->pMethods->xFileSize(s->real(), &size) == SQLITE_OK)
            MarkPieces(it->second, 0, size);
    }
    return rc;
}
}  // namespace

// Called by the page's script when IndexedDB has stored write `number` (or refused it; the
// script then tries again unless a later write, which carries the same pieces, has begun).
extern "C" EMSCRIPTEN_KEEPALIVE void bricks_storage_written(int number, int ok, double ms) {
    auto it = writes.find(number);
    if (it == writes.end()) return;
    KeptFile& file = *it->second;
    if (!ok) {
        if (!refusedSaid)
            Log::Warning("The browser's storage refused the record's write; trying again");
        refusedSaid = true;
        return;
    }
    refusedSaid = false;
    latestMs = ms;
    if (ms > slowestMs) slowestMs = ms;
    // IndexedDB applies a file's writes in the order they began: every earlier one is in too.
    for (auto p = file.pending.begin(); p != file.pending.end();)
        p = p->second != 0 && p->second <= number ? file.pending.erase(p) : std::next(p);
    for (auto w = writes.begin(); w != writes.end();)
        w = w->second == &file && w->first <= number ? writes.erase(w) : std::next(w);
}

void BrowserStorage::Install() {
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    storedVfs = *realVfs;
    storedVfs.zName = "bricks-stored";
    storedVfs.szOsFile = static_cast<int>(sizeof(StoredFile)) + realVfs->szOsFile;
    storedVfs.xOpen = &Open;
    sqlite3_vfs_register(&storedVfs, 1);
}

int BrowserStorage::Unsaved() {
    return static_cast<int>(writes.size());
}

double BrowserStorage::SlowestStoreMs() {
    return slowestMs;
}

double BrowserStorage::LatestStoreMs() {
    return latestMs;
}

}  // namespace engine
