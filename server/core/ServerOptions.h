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

// `text` with the password a database address carries ("postgresql://u:secret@host/db",
// "...?password=secret", "password=secret" in libpq's key=value form) replaced by "***", raw and
// percent-decoded alike: for every log line that names the address or quotes an error about it.
std::string MaskDatabasePassword(std::string text, const std::string& db);

}  // namespace server
