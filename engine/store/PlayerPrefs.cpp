#include "PlayerPrefs.h"

#include "Log.h"

namespace engine {

namespace {
PrefsStore* store = nullptr;
CredentialStore* credentials = nullptr;
PrefsStore* Writable() {
    static bool reported = false;
    if (!store && !reported) {
        reported = true;
        Log::Error("No preferences store is open; this run remembers nothing");
    }
    return store;
}
}  // namespace

void PlayerPrefs::SetStore(PrefsStore* s) {
    store = s;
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
bool PlayerPrefs::HasKey(const std::string& k) {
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
