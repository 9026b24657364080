#include "AccountStore.h"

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

std::string MaskPassword(const std::string& address) {
    std::string out = address;
    bool uri = out.rfind("postgresql://", 0) == 0 || out.rfind("postgres://", 0) == 0;
    if (uri) {
        // "scheme://user:secret@host/...": the authority ends at the first '/' or '?'.
        size_t start = out.find("://") + 3;
        size_t end = out.find_first_of("/?", start);
        if (end == std::string::npos) end = out.size();
        size_t at = out.rfind('@', end);
        if (at != std::string::npos && at >= start) {
            size_t colon = out.find(':', start);
            if (colon < at) out.replace(colon + 1, at - colon - 1, "***");
        }
    }
    // "password=secret" as a URI parameter (up to '&') or a keyword (up to white space, or a
    // quoted value with backslash escapes).
    for (size_t pos = out.find("password"); pos != std::string::npos;
         pos = out.find("password", pos + 1)) {
        bool starts = pos == 0 || out[pos - 1] == '?' || out[pos - 1] == '&' || IsSpace(out[pos - 1]);
        size_t eq = pos + 8;
        while (eq < out.size() && IsSpace(out[eq])) ++eq;
        if (!starts || eq >= out.size() || out[eq] != '=') continue;
        size_t value = eq + 1;
        while (!uri && value < out.size() && IsSpace(out[value])) ++value;
        size_t end = value;
        if (uri) {
            end = out.find_first_of("&#", value);
        } else if (value < out.size() && out[value] == '\'') {
            for (end = value + 1; end < out.size() && out[end] != '\''; ++end)
                if (out[end] == '\\') ++end;
            end = end < out.size() ? end + 1 : out.size();
        } else {
            while (end < out.size() && !IsSpace(out[end])) ++end;
        }
        if (end == std::string::npos) end = out.size();
        out.replace(value, end - value, "***");
    }
    return out;
}

}  // namespace server
