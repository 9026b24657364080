#pragma once
// The server's command line.
#include <optional>
#include <string>
#include <vector>

#include "AccountServer.h"
#include "AdChallenge.h"
#include "Secrets.h"

namespace server {

struct ServerOptions {
    ListenOptions listen;
    std::string db = "accounts.db";
    AdChallenge challenge;
    HashLimits hashing;
    int tokenDays = 30;
    std::string makeCertDir;  // set: write a certificate there and exit
    std::string portFile;     // set: write the bound port there once listening
    bool help = false;

    // The options, or the reason the arguments cannot be used.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args,
                                              std::string& error);
    static const char* Usage();
};

}  // namespace server
