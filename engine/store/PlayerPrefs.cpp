/*
 * Passes keyed reads and writes to one shared store pointer, which SetStore must fill before
 * values can persist. The overloads that take a range fetch or check the number first, then use
 * the plain overloads, so unranged calls skip the check. Reads and writes share one record of
 * reported values: a bad number already warned about on reading is not warned about again when the
 * same number is written under that key.
 */
#include "store/PlayerPrefs.h"

#include <sstream>
#include <unordered_map>

#include "core/Log.h"

namespace engine {

namespace {
PrefsStore* store = nullptr;
CredentialStore* credentials = nullptr;
// Null when no store is set, so each writer tests the result. The static flag is not reset by
// SetStore, so the error appears at most once per run.
PrefsStore* Writable() {
    static bool reported = false;
    if (!store && !reported) {
        reported = true;
        Log::Error("No preferences store is open; this run remembers nothing");
    }
    return store;
}

// Numbers are read every frame: an out-of-range value is reported once per key and value, not
// once per read. A different bad value for the same key is worth a line of its own.
std::unordered_map<std::string, std::string> reportedOutside;

template <typename T>
std::string Text(T v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Compares printed text, so a NaN matches its earlier report, which comparing floats would not do.
// Only the last bad value per key is kept: 12, 12, 15, 12 reports the first, third and fourth.
// `text` is filled only on true.
template <typename T, typename Range>
bool FirstReport(const std::string& key, T value, const Range& range, std::string* text) {
    std::string shown = Text(value);
    auto [it, added] = reportedOutside.try_emplace(key, shown);
    if (!added && it->second == shown) return false;
    it->second = shown;
    *text =
        "\"" + key + "\" " + shown + " is outside " + Text(range.min) + " to " + Text(range.max);
    return true;
}
}  // namespace

void PlayerPrefs::SetStore(PrefsStore* s) {
    store = s;
    // Values from another store deserve their own warnings, even under the same keys.
    reportedOutside.clear();
}
PrefsStore* PlayerPrefs::Store() {
    return store;
}
void PlayerPrefs::SetCredentials(CredentialStore* c) {
    credentials = c;
}
CredentialStore* PlayerPrefs::Credentials() {
    return credentials;
}

int PlayerPrefs::GetInt(const std::string& k, int def) {
    return store ? store->GetInt(k, def) : def;
}
float PlayerPrefs::GetFloat(const std::string& k, float def) {
    return store ? store->GetFloat(k, def) : def;
}
std::string PlayerPrefs::GetString(const std::string& k, const std::string& def) {
    return store ? store->GetString(k, def) : def;
}
int PlayerPrefs::GetInt(const std::string& k, int def, const StoredRange& range) {
    const int v = GetInt(k, def);
    if (range.Contains(v)) return v;
    // The stored number itself is left as it was; only the result changes. `def` is returned
    // without a range check.
    const int kept = range.outsideReadsAsDefault ? def : range.Clamp(v);
    if (std::string why; FirstReport(k, v, range, &why))
        Log::Warning("The stored " + why + "; reading " + Text(kept));
    return kept;
}
float PlayerPrefs::GetFloat(const std::string& k, float def, const StoredFloatRange& range) {
    const float v = GetFloat(k, def);
    if (range.Contains(v)) return v;
    const float kept = range.Clamp(v, def);
    if (std::string why; FirstReport(k, v, range, &why))
        Log::Warning("The stored " + why + "; reading " + Text(kept));
    return kept;
}
void PlayerPrefs::SetInt(const std::string& k, int v, const StoredRange& range) {
    if (range.Contains(v)) return SetInt(k, v);
    std::string why;
    // Called before the branch because both outcomes log through it.
    const bool report = FirstReport(k, v, range, &why);
    if (range.outsideReadsAsDefault) {
        // An index that names nothing is not stored at all.
        if (report) Log::Warning("Not storing " + why);
        // Whatever the key held before stays in the store.
        return;
    }
    const int kept = range.Clamp(v);
    if (report) Log::Warning("Storing " + why + " as " + Text(kept));
    SetInt(k, kept);
}
void PlayerPrefs::SetFloat(const std::string& k, float v, const StoredFloatRange& range) {
    if (range.Contains(v)) return SetFloat(k, v);
    // A write has no caller's default, so the range's minimum serves as the fallback argument.
    const float kept = range.Clamp(v, range.min);
    if (std::string why; FirstReport(k, v, range, &why))
        Log::Warning("Storing " + why + " as " + Text(kept));
    SetFloat(k, kept);
}
bool PlayerPrefs::HasKey(const std::string& k) {
    // Without a store this is false, and logs nothing.
    return store && store->HasKey(k);
}
void PlayerPrefs::SetInt(const std::string& k, int v) {
    if (auto* s = Writable()) s->SetInt(k, v);
}
void PlayerPrefs::SetFloat(const std::string& k, float v) {
    if (auto* s = Writable()) s->SetFloat(k, v);
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
    if (auto* s = Writable()) s->SetString(k, v);
}
void PlayerPrefs::DeleteKey(const std::string& k) {
    if (auto* s = Writable()) s->DeleteKey(k);
}
void PlayerPrefs::DeleteAll() {
    if (auto* s = Writable()) s->DeleteAll();
}

}  // namespace engine
