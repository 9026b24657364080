#pragma once
// The browser build's persistent storage. The data folder is a file system kept in IndexedDB
// (the page's start-up script mounts it and loads it before the game starts); SQLite writes to
// it as to any folder, and every commit is written out to IndexedDB by the end of its frame: a
// write that has returned is in the browser's storage one frame later, and a tab closed or a
// browser killed after that keeps it. Browser build only.
namespace engine {

class BrowserStorage {
public:
    // Makes SQLite report each commit here. Once, before the record is opened.
    static void Install();
    // Starts writing out what was committed since the last call; at the end of every frame.
    // One write-out runs at a time; commits made meanwhile go out when it ends.
    static void Flush();
    // Commits not yet in IndexedDB (0 when all is stored).
    static int Unsaved();
    // Milliseconds from a commit to IndexedDB's word that it is stored: the slowest so far and
    // the latest, for the benchmarks.
    static double SlowestStoreMs();
    static double LatestStoreMs();
};

}  // namespace engine
