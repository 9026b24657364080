#include "AccountStore.h"

#include <algorithm>

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace server {

std::unique_ptr<AccountStore> AccountStore::Open(const std::string& address) {
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresStore>(address, 16);
    return std::make_unique<SqliteStore>(address);
}

Change AddToRecord(GameRecord& record, int32_t gems, int32_t coins) {
    int64_t newGems = int64_t{record.gems} + gems, newCoins = int64_t{record.coins} + coins;
    if (newGems < INT32_MIN || newGems > INT32_MAX || newCoins < INT32_MIN || newCoins > INT32_MAX)
        return Change::OutOfRange;
    // A gain is always taken (a balance left negative by older servers climbs back); a loss
    // only while the balance covers it.
    if (coins < 0 && newCoins < 0) return Change::ShortOfCoins;
    if (gems < 0 && newGems < 0) return Change::ShortOfGems;
    record.gems = static_cast<int32_t>(newGems);
    record.coins = static_cast<int32_t>(newCoins);
    return Change::Done;
}

Purchase BuyIntoRecord(GameRecord& record, int skin, int32_t coins, int32_t gems) {
    size_t index = static_cast<size_t>(skin);
    if (index < record.skins.size() && record.skins[index] == '1')
        return {Change::Done, {record, false}};
    Change paid = AddToRecord(record, -gems, -coins);
    if (paid != Change::Done) return {paid, {record, false}};
    if (record.skins.size() <= index) record.skins.resize(index + 1, '0');
    record.skins[index] = '1';
    return {Change::Done, {record, true}};
}

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::vector<PasswordSpan> PasswordSpans(const std::string& address) {
    std::vector<PasswordSpan> spans;
    bool uri = address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0;
    if (uri) {
        // "scheme://user:secret@host/...": the authority ends at the first '/' or '?'.
        size_t start = address.find("://") + 3;
        size_t end = address.find_first_of("/?", start);
        if (end == std::string::npos) end = address.size();
        size_t at = address.rfind('@', end);
        if (at != std::string::npos && at >= start) {
            size_t colon = address.find(':', start);
            if (colon < at) spans.push_back({colon + 1, at - colon - 1, false});
        }
    }
    // "password=secret" as a URI parameter (up to '&') or a keyword (up to white space, or a
    // quoted value with backslash escapes).
    for (size_t pos = address.find("password"); pos != std::string::npos;
         pos = address.find("password", pos + 1)) {
        bool starts = pos == 0 || address[pos - 1] == '?' || address[pos - 1] == '&' ||
                      IsSpace(address[pos - 1]);
        size_t eq = pos + 8;
        while (eq < address.size() && IsSpace(address[eq])) ++eq;
        if (!starts || eq >= address.size() || address[eq] != '=') continue;
        size_t value = eq + 1;
        while (!uri && value < address.size() && IsSpace(address[value])) ++value;
        size_t end = value;
        bool quoted = false;
        if (uri) {
            end = address.find_first_of("&#", value);
        } else if (value < address.size() && address[value] == '\'') {
            quoted = true;
            for (end = value + 1; end < address.size() && address[end] != '\''; ++end)
                if (address[end] == '\\') ++end;
            end = end < address.size() ? end + 1 : address.size();
        } else {
            while (end < address.size() && !IsSpace(address[end])) ++end;
        }
        if (end == std::string::npos) end = address.size();
        spans.push_back({value, end - value, quoted});
    }
    return spans;
}

std::string MaskPassword(const std::string& address) {
    std::string out = address;
    std::vector<PasswordSpan> spans = PasswordSpans(address);
    // From the last, so that the places of the ones before stay where they were.
    std::sort(spans.begin(), spans.end(),
              [](const PasswordSpan& a, const PasswordSpan& b) { return a.at > b.at; });
    for (const PasswordSpan& s : spans) out.replace(s.at, s.size, "***");
    return out;
}

}  // namespace server
