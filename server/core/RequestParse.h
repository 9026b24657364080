#pragma once
// Readers for what a client sends the account server: URL-encoded forms and queries, JSON bodies,
// decimal integers, the bearer header, e-mail addresses. They never throw; a refusal carries the
// status and the sentence the client gets back.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace server {

struct Refusal {
    int status = 400;
    std::string message;
};

template <typename T>
using Parsed = std::variant<T, Refusal>;

using Form = std::map<std::string, std::string>;

// "a=1&b=x+y%21": '+' is a space, %XX a byte. A bad escape, a repeated name or a value that is not
// UTF-8 (or holds a control character) refuses the whole form.
Parsed<Form> ParseForm(std::string_view text);

// A field that must be present in a form.
Parsed<std::string> Field(const Form& form, const std::string& name);

// Plain decimal with an optional '-', no spaces, inside the 32-bit range.
std::optional<int32_t> ParseInt32(std::string_view text);
Parsed<int32_t> IntField(const Form& form, const std::string& name, int64_t min, int64_t max);

bool IsUtf8(std::string_view text);
size_t CountCodePoints(std::string_view utf8);

// The form the game itself accepts: one '@', no white space, a dot inside the domain with
// something either side of it.
bool IsEmailAddress(std::string_view text);
std::string AsciiLower(std::string_view text);

// The token of an "Authorization: Bearer <token>" value, or nothing when the value has another
// form.
std::optional<std::string> BearerToken(std::string_view header);

// An "Idempotency-Key" value: 32 lower-case hex digits (128 bits). Nothing when the header was
// not sent; a refusal when it has another form.
Parsed<std::optional<std::string>> IdempotencyKey(bool present, std::string_view value);

// A C0 or C1 control character, or DEL, in UTF-8 text.
bool HasControlCharacter(std::string_view utf8);
// Nothing but white space (ASCII or Unicode spaces), or empty.
bool IsBlank(std::string_view utf8);

// The media type of a Content-Type value, lower case, without its parameters.
std::string MediaType(std::string_view contentType);

struct LoginBody {
    std::string username;  // lower case, trimmed
    std::string password;
};
struct RegisterBody {
    std::string username;  // lower case, trimmed
    std::string password;
    std::string fullname;
    int32_t level = 0;
};

// The JSON bodies of log-in and register. Members the route does not use are ignored; the ones
// it uses must have the right type.
Parsed<LoginBody> ParseLoginBody(std::string_view body);
Parsed<RegisterBody> ParseRegisterBody(std::string_view body);

}  // namespace server
