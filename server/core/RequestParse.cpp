/*
 * Turns raw request text into checked values, or into a Refusal that is handed up unchanged to the
 * caller. Form text is split, percent-decoded and checked in ParseForm, and Field and IntField
 * then read the finished map. Log-in and register bodies share one path (depth check, JSON parse,
 * object check, user name, password) before each applies its own limits. Nothing is kept between
 * calls, but the order within a path matters, since later steps rely on what earlier ones have
 * ruled out.
 */
#include "RequestParse.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace server {

namespace {

// The e-mail and name limits count bytes. The password limits count code points at registration,
// and log-in derives a byte limit from kMaxPassword.
constexpr size_t kMaxEmail = 254;
constexpr size_t kMaxPassword = 256;
constexpr size_t kMinPassword = 8;
constexpr size_t kMinName = 3;
constexpr size_t kMaxName = 32;
// Our bodies are flat records; anything nested deeper than this is not one of them, and refusing
// it early keeps a hostile body from building a deep tree.
constexpr int kMaxJsonDepth = 8;

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Works on one name or value already cut out of the form, so a decoded '&' or '=' is plain text
// here.
std::optional<std::string> DecodeComponent(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // Both digits must lie inside the text: for "%2", i + 2 equals the size and the escape
            // is refused.
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%4A" gives 4 * 16 + 10 = 74, the letter J.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Tests bytes, not code points: those from 0x80 up pass, so the parts of a multi-byte character
// are not taken for controls.
bool HasControl(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f) return true;
    return false;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

// Scans in one pass without recursion, so it can run before the parser builds anything. Eight
// nested brackets pass and the ninth refuses the body. Whether brackets match is left to the
// parser.
bool TooDeep(std::string_view body) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < body.size(); ++i) {
        char c = body[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, so brackets later in that string stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

Parsed<nlohmann::json> ParseObject(std::string_view body) {
    if (TooDeep(body)) return Refusal{400, "The body is nested too deeply"};
    // With exceptions turned off, the library reports a syntax error, an empty body included, as a
    // discarded value.
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) return Refusal{400, "The body is not valid JSON"};
    if (!j.is_object()) return Refusal{400, "The body must be a JSON object"};
    return j;
}

// A string member that must be present.
Parsed<std::string> StringMember(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) return Refusal{400, std::string("The member \"") + name + "\" is missing"};
    if (!it->is_string())
        return Refusal{400, std::string("The member \"") + name + "\" must be a string"};
    return it->get<std::string>();
}

Parsed<std::string> AccountName(const nlohmann::json& j) {
    auto name = StringMember(j, "username");
    if (auto* r = std::get_if<Refusal>(&name)) return *r;
    std::string username = AsciiLower(Trim(std::get<std::string>(name)));
    if (username.size() > kMaxEmail || !IsEmailAddress(username))
        return Refusal{400, "The username must be an e-mail address"};
    return username;
}

}  // namespace

Parsed<Form> ParseForm(std::string_view text) {
    Form form;
    size_t start = 0;
    // The <= gives the piece after the last '&' its turn. For "a=1", end becomes 3 and start 4,
    // which ends the loop. Empty text takes one pass and yields an empty form.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view pair = text.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        size_t eq = pair.find('=');
        // Splitting comes before decoding, so %26 and %3D can stand for '&' and '=' inside a
        // value. Only the first '=' separates: "a=1=2" gives the value "1=2", and a bare "a" gets
        // an empty value.
        auto name = DecodeComponent(pair.substr(0, eq));
        auto value = DecodeComponent(eq == std::string_view::npos ? std::string_view()
                                                                  : pair.substr(eq + 1));
        if (!name || !value) return Refusal{400, "The form has a malformed %-escape"};
        if (!IsUtf8(*name) || !IsUtf8(*value) || HasControl(*name) || HasControl(*value))
            return Refusal{400, "The form holds text that is not printable UTF-8"};
        // Names are compared after decoding, so "a=1&%61=2" counts as a repeat.
        if (!form.emplace(std::move(*name), std::move(*value)).second)
            return Refusal{400, "The form names a field twice"};
    }
    return form;
}

Parsed<std::string> Field(const Form& form, const std::string& name) {
    auto it = form.find(name);
    if (it == form.end()) return Refusal{400, "The field \"" + name + "\" is missing"};
    return it->second;
}

std::optional<int32_t> ParseInt32(std::string_view text) {
    bool negative = !text.empty() && text[0] == '-';
    std::string_view digits = negative ? text.substr(1) : text;
    // Twelve digits cannot overflow the 64-bit sum, so the range test can wait until the end.
    // Leading zeros are accepted within that count; empty text and a lone '-' are refused.
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Negating in 64 bits lets -2147483648 through, although 2147483648 itself does not fit in 32.
    if (negative) value = -value;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

// Both bounds are inclusive. Text that is no number and a number out of range get the same
// message.
Parsed<int32_t> IntField(const Form& form, const std::string& name, int64_t min, int64_t max) {
    auto text = Field(form, name);
    if (auto* r = std::get_if<Refusal>(&text)) return *r;
    auto value = ParseInt32(std::get<std::string>(text));
    if (!value || *value < min || *value > max)
        return Refusal{400, "The field \"" + name + "\" must be a whole number from " +
                                std::to_string(min) + " to " + std::to_string(max)};
    return *value;
}

// The lead byte sets n, the count of continuation bytes, and the top bits of cp; each continuation
// byte then adds six bits.
bool IsUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        size_t n;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xe0) == 0xc0) {
            n = 1, cp = c & 0x1f;
        } else if ((c & 0xf0) == 0xe0) {
            n = 2, cp = c & 0x0f;
        } else if ((c & 0xf8) == 0xf0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= text.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            unsigned char d = text[i + k];
            if ((d & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3f);
        }
        // Overlong forms, surrogates and values past the last code point.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin is indexed by n. The bytes C0 AF decode to 0x2F, below the 0x80 where two-byte
        // forms begin, so they are refused.
        if (cp < kMin[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += n + 1;
    }
    return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only for
// valid UTF-8.
size_t CountCodePoints(std::string_view utf8) {
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xc0) != 0x80) ++n;
    return n;
}

bool IsEmailAddress(std::string_view text) {
    size_t at = text.find('@');
    if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos)
        return false;
    for (char c : text)
        if (IsSpace(c)) return false;
    // The size test below must come first, because substr(1) throws on an empty domain. With "a.b"
    // the middle part is "." and passes; with ".com" it is "co" and fails.
    std::string_view domain = text.substr(at + 1);
    // A dot with at least one character before it and one after it.
    return domain.size() >= 3 &&
           domain.substr(1, domain.size() - 2).find('.') != std::string_view::npos;
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The scheme is matched exactly, capital and single space included. NewToken's tokens are 64
// lower-case hex digits, well inside the limit of 128.
std::optional<std::string> BearerToken(std::string_view header) {
    constexpr std::string_view kPrefix = "Bearer ";
    if (header.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    std::string_view token = header.substr(kPrefix.size());
    if (token.empty() || token.size() > 128) return std::nullopt;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    return std::string(token);
}

Parsed<std::optional<std::string>> IdempotencyKey(bool present, std::string_view value) {
    // A header that was sent but is empty does not count as absent: it falls through to the
    // refusal.
    if (!present) return std::optional<std::string>();
    bool hex = value.size() == 32 && value.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!hex) return Refusal{400, "The Idempotency-Key must be 32 lower-case hex digits"};
    return std::optional<std::string>(std::string(value));
}

namespace {
// The code points of valid UTF-8 text, one at a time.
template <typename F>
void ForEachCodePoint(std::string_view utf8, F f) {
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        // Trusts the text to be valid UTF-8: a lead byte matching none of the shorter forms is
        // taken as a four-byte one.
        size_t n = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : 3;
        uint32_t cp = n == 0 ? c : n == 1 ? c & 0x1f : n == 2 ? c & 0x0f : c & 0x07;
        for (size_t k = 1; k <= n && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3f);
        if (!f(cp)) return;
        i += n + 1;
    }
}
}  // namespace

bool HasControlCharacter(std::string_view utf8) {
    bool found = false;
    // Decoding first is what finds the C1 controls: U+0085 arrives as C2 85, which a test for
    // single low bytes would miss. The walk stops at the first control, so found keeps its value.
    ForEachCodePoint(utf8, [&](uint32_t cp) {
        found = cp < 0x20 || (cp >= 0x7f && cp <= 0x9f);
        return !found;
    });
    return found;
}

bool IsBlank(std::string_view utf8) {
    // Starts true so that empty text counts as blank; the first character outside the list ends
    // the walk with false.
    bool blank = true;
    ForEachCodePoint(utf8, [&](uint32_t cp) {
        blank = (cp >= 0x09 && cp <= 0x0d) || cp == 0x20 || cp == 0x85 || cp == 0xa0 ||
                cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200b) || cp == 0x2028 || cp == 0x2029 ||
                cp == 0x202f || cp == 0x205f || cp == 0x3000 || cp == 0xfeff;
        return blank;
    });
    return blank;
}

std::string MediaType(std::string_view contentType) {
    // Without a ';' find gives npos and the whole value is taken. "Text/HTML ; charset=utf-8"
    // becomes "text/html".
    std::string_view type = contentType.substr(0, contentType.find(';'));
    return AsciiLower(Trim(type));
}

namespace {
// What log-in and register share: an object with an account name and a password.
struct Credentials {
    // Kept so that registration can read its further members without parsing the body again.
    nlohmann::json j;
    std::string username, password;
};

Parsed<Credentials> ParseCredentials(std::string_view body) {
    auto parsed = ParseObject(body);
    if (auto* r = std::get_if<Refusal>(&parsed)) return *r;
    Credentials c{std::move(std::get<nlohmann::json>(parsed)), {}, {}};
    auto username = AccountName(c.j);
    if (auto* r = std::get_if<Refusal>(&username)) return *r;
    auto password = StringMember(c.j, "password");
    if (auto* r = std::get_if<Refusal>(&password)) return *r;
    c.username = std::get<std::string>(username);
    c.password = std::get<std::string>(password);
    return c;
}
}  // namespace

Parsed<LoginBody> ParseLoginBody(std::string_view body) {
    auto parsed = ParseCredentials(body);
    if (auto* r = std::get_if<Refusal>(&parsed)) return *r;
    auto& c = std::get<Credentials>(parsed);
    // This limit is in bytes: 4 * 256 = 1024. A code point takes at most four bytes in UTF-8, so
    // every password registration accepts also fits here.
    if (c.password.empty() || c.password.size() > 4 * kMaxPassword)
        return Refusal{400, "The password is empty or too long"};
    return LoginBody{std::move(c.username), std::move(c.password)};
}

Parsed<RegisterBody> ParseRegisterBody(std::string_view body) {
    auto parsed = ParseCredentials(body);
    if (auto* r = std::get_if<Refusal>(&parsed)) return *r;
    auto& c = std::get<Credentials>(parsed);
    // Refers into parsed, and the moves below take only the two strings, so the members read later
    // are still in place.
    const nlohmann::json& j = c.j;
    auto fullname = StringMember(j, "fullname");
    if (auto* r = std::get_if<Refusal>(&fullname)) return *r;
    RegisterBody out{std::move(c.username), std::move(c.password), std::get<std::string>(fullname),
                     0};

    if (HasControlCharacter(out.username))
        return Refusal{400, "The e-mail address holds a control character"};
    size_t length = CountCodePoints(out.password);
    if (length < kMinPassword || length > kMaxPassword)
        return Refusal{400, "The password must have from 8 to 256 characters"};
    if (IsBlank(out.password)) return Refusal{400, "The password cannot be only white space"};
    // Counting bytes is enough here, since the loop below admits only ASCII letters and digits,
    // one byte each.
    if (out.fullname.size() < kMinName || out.fullname.size() > kMaxName)
        return Refusal{400, "The nickname must have from 3 to 32 letters and digits"};
    if (HasControlCharacter(out.fullname))
        return Refusal{400, "The nickname holds a control character"};
    for (char c : out.fullname)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return Refusal{400, "The nickname may hold only letters and digits"};
    if (auto it = j.find("level"); it != j.end()) {
        // The type test comes first because 5.0 is not an integer to the library. An unsigned
        // value too large for int64_t turns negative when read, so 18446744073709551615 becomes -1
        // and is refused too.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 ||
            it->get<int64_t>() > std::numeric_limits<int32_t>::max())
            return Refusal{400, "The member \"level\" must be a whole number from 0"};
        out.level = static_cast<int32_t>(it->get<int64_t>());
    }
    // Only the type is checked; the content is not carried into the result. Null passes like an
    // absent member.
    if (auto it = j.find("bricks"); it != j.end() && !it->is_object() && !it->is_null())
        return Refusal{400, "The member \"bricks\" must be an object"};
    return out;
}

}  // namespace server
