#pragma once
// The parts of an absolute web address, read by the same parser the HTTP client sends with, so an
// address that passes here is one its requests reach.
#include <string>

namespace engine {

struct UrlParts {
    std::string scheme;  // lower case: "https"
    std::string host;
    std::string port;  // as written; empty when the scheme's own

    // False, with the parser's reason in `why`, when `url` is no absolute address.
    static bool Parse(const std::string& url, UrlParts* parts, std::string* why);
};

}  // namespace engine
