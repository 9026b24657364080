/*
 * Encodes form fields byte by byte, so a UTF-8 character of several bytes becomes one escape for
 * each, and joins the encoded pairs into a body.
 */
#include "net/UrlForm.h"

namespace engine {

std::string UrlForm::Encode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Where char is signed, a byte above 127 would be negative and index outside kHex.
        unsigned char c = static_cast<unsigned char>(ch);
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '*';
        if (plain) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: '&' is 0x26 and becomes "%26", so it cannot pass for the separator
            // Body writes.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string UrlForm::Body(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += Encode(name);
        out += '=';
        out += Encode(value);
    }
    return out;
}

}  // namespace engine
