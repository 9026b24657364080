#pragma once
// The account record as sent to the server (registration, automatic login). Members never set are
// written as empty text, 0 and a `Bricks` of zeros.
#include <cstdint>
#include <string>

#include "Bricks.h"

struct User {
    std::string username;  // the e-mail address
    std::string password;
    std::string fullname;  // the nickname
    int32_t level = 0;
    Bricks bricks;
};
