#pragma once
// The game's preferences, by key, over the store that the app opened for this run. Without a store
// (a misconfigured run) reads give their defaults and writes are dropped with one logged error.
#include <string>

#include "store/PrefsStore.h"
#include "store/StoredRange.h"

namespace engine {

class CredentialStore;

class PlayerPrefs {
public:
    // The store and credential store must outlive their use; the app owns them.
    static void SetStore(PrefsStore* store);
    static PrefsStore* Store();
    static void SetCredentials(CredentialStore* credentials);
    static CredentialStore* Credentials();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0);
    static std::string GetString(const std::string& key, const std::string& def = "");
    // A stored number outside its range reads as the range says (see StoredRange), with one
    // warning per key and value; writing stores the value brought into the range.
    static int GetInt(const std::string& key, int def, const StoredRange& range);
    static float GetFloat(const std::string& key, float def, const StoredFloatRange& range);
    static void SetInt(const std::string& key, int value, const StoredRange& range);
    static void SetFloat(const std::string& key, float value, const StoredFloatRange& range);
    static bool HasKey(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
};

}  // namespace engine
