#pragma once
// The browser build's persistent storage. The record's database file is kept in IndexedDB in
// pieces of 4 KiB; the page's start-up script loads them into the in-memory file system before
// the game starts (and only in the one tab that holds the record's lock). SQLite's commit point,
// the sync of the database file, starts one IndexedDB transaction at once, in the same call, with
// the pieces the commit changed and the file's new size: IndexedDB applies it whole or not at all,
// so a tab closed or a browser killed never leaves half a commit. Browser build only.
namespace engine {

class BrowserStorage {
public:
    // Makes SQLite keep its database files this way. Once, before the record is opened.
    static void Install();
    // Commits not yet confirmed by IndexedDB (0 when all is stored).
    static int Unsaved();
    // Milliseconds from a commit to IndexedDB's word that it is stored: the slowest so far and
    // the latest, for the benchmarks.
    static double SlowestStoreMs();
    static double LatestStoreMs();
};

}  // namespace engine
