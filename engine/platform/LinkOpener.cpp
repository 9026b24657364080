/*
 * Filters addresses, records the accepted ones and passes them to LinkLauncher if a program is
 * set. OpenURL relies on IsOpenable for the decision, and both the record and the program are
 * shared by the whole process.
 */
#include "platform/LinkOpener.h"

#include <cctype>
#include <cstring>

#include "core/Log.h"
#include "platform/LinkLauncher.h"

namespace engine {

namespace {
std::string program;
std::vector<std::string> opened;

// The prefix must be given in lower case, since only `s` is folded.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool LinkOpener::IsOpenable(const std::string& url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/') return false;  // no host
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool LinkOpener::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        // The address may be anything a setting held: show it defused, never run it.
        std::string shown;
        for (unsigned char c : url.substr(0, 80)) shown += (c < ' ' || c == 0x7f) ? '?' : c;
        Log::Warning("Refused to open \"" + shown + "\": only http and https links open");
        return false;
    }
    opened.push_back(url);
    Log::Info("Opening link " + url);
    // The launch result is not passed on: true means accepted, not started.
    if (!program.empty()) LinkLauncher::Launch(program, url);
    return true;
}

void LinkOpener::UseProgram(const std::string& p) {
    program = p;
}

const std::vector<std::string>& LinkOpener::Opened() {
    return opened;
}

void LinkOpener::Reset() {
    // The chosen program stays in force.
    opened.clear();
}

}  // namespace engine
