/*
 * Appends wallet changes as text lines to one file shared by the whole process. Write does nothing
 * unless an Open with a path has succeeded.
 */
#include "WalletLedger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "Log.h"

namespace {
struct CloseFile {
    // unique_ptr calls this only for a non-null pointer, so fclose never gets null.
    void operator()(std::FILE* f) const { std::fclose(f); }
};
std::unique_ptr<std::FILE, CloseFile> file;
}  // namespace

bool WalletLedger::Open(const std::string& path) {
    file.reset();
    // An empty path turns the ledger off and counts as success.
    if (path.empty()) return true;
    file.reset(std::fopen(path.c_str(), "a"));
    if (!file) {
        engine::Log::Error("The wallet ledger " + path + " cannot be opened: " +
                           std::strerror(errno));
        return false;
    }
    return true;
}

void WalletLedger::Close() {
    file.reset();
}

void WalletLedger::Write(const char* currency, int change, const std::string& cause) {
    // Other changes carry their sign, as in +5 or -5.
    if (!file || change == 0) return;
    // Flushed line by line: a run that is killed keeps every change it made before.
    std::fprintf(file.get(), "%s %+d %s\n", currency, change, cause.c_str());
    std::fflush(file.get());
}
