#pragma once
// URL form encoding (application/x-www-form-urlencoded): letters, digits and "-._*" stay, a space
// becomes "+", every other byte "%" and two upper-case hexadecimal digits.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class UrlForm {
public:
    static std::string Encode(std::string_view text);
    // "name=value&name=value", each side encoded, in the order given.
    static std::string Body(const std::vector<std::pair<std::string, std::string>>& fields);
};

}  // namespace engine
