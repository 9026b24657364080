#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>

#include "core/Log.h"
#include "store/BrowserStorage.h"

namespace engine {

namespace {
// A file of the default VFS with one change: a sync (SQLite's commit point) counts as a commit
// to write out. The real file's state follows this header in the same allocation.
struct alignas(8) SyncedFile {
    sqlite3_file base;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs syncedVfs;
sqlite3_io_methods syncedMethods;
int commits = 0;    // commits since the last write-out began
int inFlight = 0;   // commits in the write-out under way
double firstCommitMs = 0;    // when the oldest commit not yet in a write-out was made
double inFlightSinceMs = 0;  // when the oldest commit of the write-out under way was made
double slowestMs = 0, latestMs = 0;

SyncedFile* Synced(sqlite3_file* f) { return reinterpret_cast<SyncedFile*>(f); }

int Sync(sqlite3_file* f, int flags) {
    int rc = Synced(f)->real()->pMethods->xSync(Synced(f)->real(), flags);
    if (rc == SQLITE_OK && commits++ == 0) firstCommitMs = emscripten_get_now();
    return rc;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    SyncedFile* s = Synced(f);
    int rc = realVfs->xOpen(realVfs, name, s->real(), flags, outFlags);
    if (s->real()->pMethods == nullptr) {
        s->base.pMethods = nullptr;
        return rc;
    }
    // The same calls as the real file's, each passed to it, but for the sync.
    const sqlite3_io_methods* m = s->real()->pMethods;
    if (syncedMethods.iVersion == 0) {
        syncedMethods = *m;
#define BRICKS_PASS(name, ret, params, args)                                        \
    syncedMethods.name = [] params -> ret { return Synced(f)->real()->pMethods->name args; };
        BRICKS_PASS(xClose, int, (sqlite3_file * f), (Synced(f)->real()))
        BRICKS_PASS(xRead, int, (sqlite3_file * f, void* p, int n, sqlite3_int64 o),
                    (Synced(f)->real(), p, n, o))
        BRICKS_PASS(xWrite, int, (sqlite3_file * f, const void* p, int n, sqlite3_int64 o),
                    (Synced(f)->real(), p, n, o))
        BRICKS_PASS(xTruncate, int, (sqlite3_file * f, sqlite3_int64 n), (Synced(f)->real(), n))
        BRICKS_PASS(xFileSize, int, (sqlite3_file * f, sqlite3_int64 * n), (Synced(f)->real(), n))
        BRICKS_PASS(xLock, int, (sqlite3_file * f, int l), (Synced(f)->real(), l))
        BRICKS_PASS(xUnlock, int, (sqlite3_file * f, int l), (Synced(f)->real(), l))
        BRICKS_PASS(xCheckReservedLock, int, (sqlite3_file * f, int* r), (Synced(f)->real(), r))
        BRICKS_PASS(xFileControl, int, (sqlite3_file * f, int op, void* a),
                    (Synced(f)->real(), op, a))
        BRICKS_PASS(xSectorSize, int, (sqlite3_file * f), (Synced(f)->real()))
        BRICKS_PASS(xDeviceCharacteristics, int, (sqlite3_file * f), (Synced(f)->real()))
#undef BRICKS_PASS
        syncedMethods.xSync = &Sync;
        // No shared memory and no memory maps: the log's index stays on the heap (exclusive
        // locking) and reads go through xRead.
        syncedMethods.iVersion = 1;
    }
    s->base.pMethods = &syncedMethods;
    return rc;
}

// Called by the write-out when IndexedDB has committed it (or failed to).
extern "C" EMSCRIPTEN_KEEPALIVE void bricks_storage_written(int ok) {
    if (!ok) {
        // The commits stay counted, so the next frame tries again.
        if (commits == 0) firstCommitMs = inFlightSinceMs;
        commits += inFlight;
        Log::Warning("The browser's storage refused the record's write-out; trying again");
    } else {
        latestMs = emscripten_get_now() - inFlightSinceMs;
        if (latestMs > slowestMs) slowestMs = latestMs;
    }
    inFlight = 0;
}

// clang-format off
EM_JS(void, WriteOut, (), {
    FS.syncfs(false, function(err) { _bricks_storage_written(err ? 0 : 1); });
});
// clang-format on
}  // namespace

void BrowserStorage::Install() {
    if (realVfs) return;
    realVfs = sqlite3_vfs_find(nullptr);
    syncedVfs = *realVfs;
    syncedVfs.zName = "bricks-synced";
    syncedVfs.szOsFile = static_cast<int>(sizeof(SyncedFile)) + realVfs->szOsFile;
    syncedVfs.xOpen = &Open;
    sqlite3_vfs_register(&syncedVfs, 1);
}

void BrowserStorage::Flush() {
    if (commits == 0 || inFlight != 0) return;
    inFlight = commits;
    inFlightSinceMs = firstCommitMs;
    commits = 0;
    WriteOut();
}

int BrowserStorage::Unsaved() {
    return commits + inFlight;
}

double BrowserStorage::SlowestStoreMs() {
    return slowestMs;
}

double BrowserStorage::LatestStoreMs() {
    return latestMs;
}

}  // namespace engine
