// The browser has no keyring. The page's start-up script reads the secrets before the game
// starts: they are kept in IndexedDB encrypted with AES-GCM under a Web Crypto key that was made
// non-extractable, so the key itself cannot be read out of the browser's files (nor by script),
// and a copy of those files gives the secrets away to nobody. Here they are held in memory, and
// each change is handed to the script, which encrypts the whole set again and stores it.
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "core/Log.h"
#include "store/CredentialStore.h"

namespace engine {

namespace {
// clang-format off
EM_JS(char*, LoadedSecret, (const char* profile, const char* key), {
    const s = Module.bricksSecrets && Module.bricksSecrets.get(UTF8ToString(profile), UTF8ToString(key));
    if (typeof s !== "string") return 0;
    const n = lengthBytesUTF8(s) + 1;
    const p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, StoreSecret, (const char* profile, const char* key, const char* value), {
    if (Module.bricksSecrets)
        Module.bricksSecrets.set(UTF8ToString(profile), UTF8ToString(key), value ? UTF8ToString(value) : null);
});
EM_JS(int, SecretsPersist, (), {
    return Module.bricksSecrets && Module.bricksSecrets.persistent ? 1 : 0;
});
// clang-format on
}  // namespace

CredentialStore::CredentialStore(std::string profile) : profile(std::move(profile)) {}

std::string CredentialStore::Get(const std::string& key) {
    if (backend == Backend::Unknown) IsPersistent();
    auto found = memory.find(key);
    if (found != memory.end()) return found->second;
    char* raw = LoadedSecret(profile.c_str(), key.c_str());
    std::string value = raw ? raw : "";
    std::free(raw);
    if (!value.empty()) memory[key] = value;
    return value;
}

void CredentialStore::Set(const std::string& key, const std::string& value) {
    if (value.empty()) {
        Remove(key);
        return;
    }
    if (backend == Backend::Unknown) IsPersistent();
    memory[key] = value;
    StoreSecret(profile.c_str(), key.c_str(), value.c_str());
}

void CredentialStore::Remove(const std::string& key) {
    memory[key] = "";
    StoreSecret(profile.c_str(), key.c_str(), nullptr);
}

bool CredentialStore::IsPersistent() const {
    if (backend == Backend::Unknown) {
        if (SecretsPersist())
            backend = Backend::Service;
        else
            FallBack("the browser's storage or Web Crypto is not available to this page");
    }
    return backend == Backend::Service;
}

void CredentialStore::FallBack(const std::string& reason) const {
    if (backend == Backend::Memory) return;
    backend = Backend::Memory;
    Log::Info("Browser secrets: " + reason);
    Log::Warning("The browser cannot keep secrets; the login will not be remembered after this run");
}

}  // namespace engine
