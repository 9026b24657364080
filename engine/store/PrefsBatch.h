#pragma once
// Makes every preferences write in its scope one transaction of the store the app opened (see
// PrefsStore::BeginBatch): `{ PrefsBatch batch; ...writes...; }`. Without a store it does nothing.
#include "PlayerPrefs.h"

namespace engine {

class PrefsBatch {
public:
    PrefsBatch() : store(PlayerPrefs::Store()) {
        if (store) store->BeginBatch();
    }
    ~PrefsBatch() { Commit(); }
    PrefsBatch(const PrefsBatch&) = delete;
    PrefsBatch& operator=(const PrefsBatch&) = delete;

    // Ends the batch now; false when nothing of it was kept.
    bool Commit() {
        PrefsStore* s = store;
        store = nullptr;
        return s ? s->CommitBatch() : true;
    }

private:
    PrefsStore* store;
};

}  // namespace engine
