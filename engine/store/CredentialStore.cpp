#include "store/CredentialStore.h"

#include <libsecret/secret.h>

#include <memory>
#include <utility>

#include "core/Log.h"

namespace engine {

namespace {

// Each entry is found by its profile and key; the schema name keeps our entries apart from
// every other program's in the same keyring.
const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};  // the reserved fields and the attribute list's end stay zero
        s.name = "org.bricks.Credential";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"profile", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return s;
    }();
    return &schema;
}

struct FreeError {
    void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, FreeError>;

// Unref wipes the secret's memory as it frees it.
struct UnrefValue {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using Value = std::unique_ptr<SecretValue, UnrefValue>;

// The binary calls carry any bytes, so a value is never refused for not being UTF-8.
bool Lookup(const std::string& profile, const std::string& key, std::string* value, Error* error) {
    GError* raw = nullptr;
    Value found(secret_password_lookup_binary_sync(Schema(), nullptr, &raw, "profile",
                                                   profile.c_str(), "key", key.c_str(), nullptr));
    error->reset(raw);
    if (raw != nullptr) return false;
    value->clear();
    if (found) {
        gsize length = 0;
        const gchar* bytes = secret_value_get(found.get(), &length);
        value->assign(bytes, length);
    }
    return true;
}

}  // namespace

CredentialStore::CredentialStore(std::string profile) : profile(std::move(profile)) {}

std::string CredentialStore::Get(const std::string& key) {
    if (UseService()) {
        std::string value;
        Error error;
        if (Lookup(profile, key, &value, &error)) {
            backend = Backend::Service;
            return value;
        }
        FallBack(error->message);
    }
    const auto found = memory.find(key);
    return found != memory.end() ? found->second : std::string();
}

void CredentialStore::Set(const std::string& key, const std::string& value) {
    if (value.empty()) {
        Remove(key);
        return;
    }
    if (UseService()) {
        const std::string label = "Bricks " + key;
        Value secret(
            secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain"));
        GError* raw = nullptr;
        secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                          secret.get(), nullptr, &raw, "profile", profile.c_str(),
                                          "key", key.c_str(), nullptr);
        Error error(raw);
        if (!error) {
            backend = Backend::Service;
            return;
        }
        FallBack(error->message);
    }
    memory[key] = value;
}

void CredentialStore::Remove(const std::string& key) {
    if (UseService()) {
        GError* raw = nullptr;
        // False without an error only means there was nothing to remove.
        secret_password_clear_sync(Schema(), nullptr, &raw, "profile", profile.c_str(), "key",
                                   key.c_str(), nullptr);
        Error error(raw);
        if (!error) {
            backend = Backend::Service;
            return;
        }
        FallBack(error->message);
    }
    memory.erase(key);
}

bool CredentialStore::IsPersistent() const {
    if (backend == Backend::Unknown) {
        // A lookup of a key we never set reaches the service without touching anything.
        std::string ignored;
        Error error;
        if (Lookup(profile, "", &ignored, &error))
            backend = Backend::Service;
        else
            FallBack(error->message);
    }
    return backend == Backend::Service;
}

void CredentialStore::FallBack(const std::string& reason) const {
    if (backend == Backend::Memory) return;
    backend = Backend::Memory;
    // The reason is libsecret's or D-Bus's own text: it names the failure, never a value.
    Log::Info("Secret Service: " + reason);
    Log::Warning("Secret Service unavailable; the login will not be remembered after this run");
}

}  // namespace engine
