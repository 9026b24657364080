#include "Argon2idHash.h"

#include <sodium.h>

namespace server {

namespace {

constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL_NO_PADDING;
// Wider than any salt or hash worth reading: a longer field is not one of ours.
constexpr size_t kMaxBytes = 1024;

bool Take(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Plain decimal without a leading zero, as it is written.
bool TakeNumber(std::string_view& text, uint32_t& out) {
    size_t n = 0;
    uint64_t value = 0;
    while (n < text.size() && text[n] >= '0' && text[n] <= '9' && n < 10) {
        value = value * 10 + static_cast<uint64_t>(text[n] - '0');
        ++n;
    }
    if (n == 0 || (n > 1 && text[0] == '0') || value > UINT32_MAX) return false;
    text.remove_prefix(n);
    out = static_cast<uint32_t>(value);
    return true;
}

bool TakeBase64(std::string_view field, std::vector<unsigned char>& out) {
    if (field.empty() || field.size() > kMaxBytes * 4 / 3 + 2) return false;
    out.resize(field.size());
    size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(out.data(), out.size(), field.data(), field.size(), nullptr, &length, &end,
                          kVariant) != 0 ||
        end != field.data() + field.size())
        return false;
    out.resize(length);
    return true;
}

std::string Base64(const std::vector<unsigned char>& bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), kVariant);
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

}  // namespace

std::optional<Argon2idHash> Argon2idHash::Parse(std::string_view encoded) {
    std::string_view text = encoded;
    Argon2idHash h;
    if (!Take(text, "$argon2id$v=19$m=") || !TakeNumber(text, h.memoryKiB) || !Take(text, ",t=") ||
        !TakeNumber(text, h.passes) || !Take(text, ",p=") || !TakeNumber(text, h.lanes) ||
        !Take(text, "$"))
        return std::nullopt;
    size_t dollar = text.find('$');
    if (dollar == std::string_view::npos || !TakeBase64(text.substr(0, dollar), h.salt) ||
        !TakeBase64(text.substr(dollar + 1), h.hash))
        return std::nullopt;
    // Only the text Encode writes (base64 that decodes loosely is not taken), so that nothing
    // is read here in a way libsodium would not read it.
    if (h.Encode() != encoded) return std::nullopt;
    return h;
}

std::string Argon2idHash::Encode() const {
    return "$argon2id$v=19$m=" + std::to_string(memoryKiB) + ",t=" + std::to_string(passes) +
           ",p=" + std::to_string(lanes) + "$" + Base64(salt) + "$" + Base64(hash);
}

}  // namespace server
