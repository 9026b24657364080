#pragma once
// The e-mail address check of the login popup.
#include <optional>
#include <string>

class EmailVarfi {
public:
    // False for no text, an empty one or white space only; otherwise the whole text must be
    // something@something.something with no at sign or white space in any of the three parts.
    static bool IsValidEmail(const std::optional<std::string>& email);
};
