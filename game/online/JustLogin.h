#pragma once
// The typed login's body.
#include <string>

struct JustLogin {
    std::string username;  // the e-mail address
    std::string password;
};
