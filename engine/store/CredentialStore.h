#pragma once
// Secrets (the account password and token) kept in the desktop's Secret Service. Where none can
// be reached, they are kept in memory for the rest of the run and the log says so once.
#include <map>
#include <string>

namespace engine {

// Each call is a synchronous round trip to the Secret Service (and may wait for the desktop to
// unlock its keyring): call it at login and logout, never every frame. Main thread only.
// Values never reach the log or a file of ours; keys ("password", "token") may be logged.
class CredentialStore {
public:
    // profile keeps apart the secrets of different data folders: pass the absolute data path.
    explicit CredentialStore(std::string profile);

    // An unknown key reads as "".
    std::string Get(const std::string& key);
    // An empty value removes the entry.
    void Set(const std::string& key, const std::string& value);
    void Remove(const std::string& key);
    // Whether what is set now is still there on the next run. Asks the Secret Service the
    // first time; false for the rest of the run once it has failed.
    bool IsPersistent() const;

private:
    enum class Backend { Unknown, Service, Memory };
    bool UseService() const { return backend != Backend::Memory; }
    void FallBack(const std::string& reason) const;

    std::string profile;
    // The backend is found on first use, by whichever call comes first, IsPersistent included.
    mutable Backend backend = Backend::Unknown;
    // Only used once the backend is Memory.
    std::map<std::string, std::string> memory;
};

}  // namespace engine
