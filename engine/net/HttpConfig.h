#pragma once
// How the HTTP client reaches servers. The time limits are written here and nowhere else.
#include <string>

namespace engine {

struct HttpConfig {
    // A PEM file of extra certificate authorities trusted besides the system's (a local server's
    // test CA). Empty: the system's alone.
    std::string caFile;
    // Seconds to reach the server, TLS set-up included, and for the whole request. Past either
    // the request ends as a failure, so a dead server never leaves the player waiting for good.
    double connectTimeout = 10;
    double requestTimeout = 30;
    // The browser build sends only to its page's own origin and to this address's (the account
    // server's); anything else is refused before it leaves. The desktop reaches any address.
    std::string serverUrl;
};

}  // namespace engine
