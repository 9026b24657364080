/*
 * Holds one process-wide settings object and fills it from the environment and the command line.
 * Configure walks a table that pairs each flag and variable with a function; that function checks
 * the text and writes the field only if it passes, so a bad value leaves what was there before.
 * The variables are applied first and the flags second, so a flag wins over its variable. Http
 * copies the network fields out by value, so Configure has to run before it for the overrides to
 * reach the client.
 */
#include "frame/GameSettings.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/Log.h"
#include "net/UrlParts.h"

GameSettings& GameSettings::Get() {
    static GameSettings settings;
    return settings;
}

namespace {
// Why `v` is no usable https address, or empty when it is one. The HTTP client's own parser
// judges it, so what passes here is what the requests will reach.
std::string UrlProblem(const std::string& v) {
    // The byte is read as unsigned because a signed char would make bytes from 0x80 up negative,
    // and they would then fail the control-character test.
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7f || c == ' ') return "it holds a space or a control character";
    engine::UrlParts url;
    std::string why;
    if (!engine::UrlParts::Parse(v, &url, &why)) return "it is not an address (" + why + ")";
    if (url.scheme != "https") return "it must be an https address";
    if (url.host.empty()) return "it names no host";
    if (url.port == "0") return "port 0 is no port";
    return {};
}

void SetUrl(std::string& field, const std::string& value, const char* what) {
    const std::string problem = UrlProblem(value);
    if (problem.empty()) {
        field = value;
    } else {
        engine::Log::Warning(std::string("Ignoring ") + what + ": " + problem);
    }
}

// Accepts a whole decimal number and leaves `out` untouched on failure, so callers can pass a
// settings field directly. The empty check is needed because strtoll reads "" as 0 with `end` on
// the terminator; "12x" fails as `end` stops on the x, and 3000000000 fails the range test.
bool ReadInt32(const std::string& v, int32_t* out) {
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) return false;
    *out = static_cast<int32_t>(n);
    return true;
}

void SetSeconds(double& field, const std::string& v, const char* what) {
    char* end = nullptr;
    double s = std::strtod(v.c_str(), &end);
    // Written as !(s > 0) rather than s <= 0 so that NaN, which fails every comparison, is refused
    // too. Infinity falls to the upper limit, while 3600 itself passes.
    if (v.empty() || *end || !(s > 0) || s > 3600)
        engine::Log::Warning(std::string("Ignoring ") + what + ": not a number of seconds");
    else
        field = s;
}

// `apply` is a plain function pointer, so the lambdas in the table can't capture anything; they
// reach the settings through their first argument.
struct Entry {
    const char* flag;
    const char* env;
    void (*apply)(GameSettings&, const std::string&);
};

const Entry kEntries[] = {
    {"--server-url", "BRICKS_SERVER_URL",
     [](GameSettings& s, const std::string& v) { SetUrl(s.serverUrl, v, "the server address"); }},
    {"--password-reset-url", "BRICKS_PASSWORD_RESET_URL",
     [](GameSettings& s, const std::string& v) {
         SetUrl(s.passwordResetUrl, v, "the password-reset page");
     }},
    {"--store-url", "BRICKS_STORE_URL",
     [](GameSettings& s, const std::string& v) { SetUrl(s.storeUrl, v, "the store page"); }},
    {"--other-games-url", "BRICKS_OTHER_GAMES_URL",
     [](GameSettings& s, const std::string& v) {
         SetUrl(s.otherGamesUrl, v, "the other-games page");
     }},
    {"--social-url", "BRICKS_SOCIAL_URL",
     [](GameSettings& s, const std::string& v) { SetUrl(s.socialUrl, v, "the social page"); }},
    {"--ad-challenge-factor", "BRICKS_AD_CHALLENGE_FACTOR",
     [](GameSettings& s, const std::string& v) {
         if (!ReadInt32(v, &s.adChallengeFactor))
             engine::Log::Warning("Ignoring the ad challenge factor: not a 32-bit whole number");
     }},
    {"--ad-challenge-offset", "BRICKS_AD_CHALLENGE_OFFSET",
     [](GameSettings& s, const std::string& v) {
         if (!ReadInt32(v, &s.adChallengeOffset))
             engine::Log::Warning("Ignoring the ad challenge offset: not a 32-bit whole number");
     }},
    {"--connect-timeout", "BRICKS_CONNECT_TIMEOUT",
     [](GameSettings& s, const std::string& v) {
         SetSeconds(s.connectTimeout, v, "the connect time limit");
     }},
    {"--request-timeout", "BRICKS_REQUEST_TIMEOUT",
     [](GameSettings& s, const std::string& v) {
         SetSeconds(s.requestTimeout, v, "the request time limit");
     }},
    {"--ads", "BRICKS_ADS",
     [](GameSettings& s, const std::string& v) {
         if (!engine::ParseAdsMode(v.c_str(), &s.ads))
             engine::Log::Warning("Ignoring the ads setting " + v +
                                  ": it must be always, never, interstitial-only, skip or random");
     }},
    {"--ca-file", "BRICKS_CA_FILE",
     [](GameSettings& s, const std::string& v) {
         // The error code keeps is_directory from throwing. Folders are ruled out first because on
         // some platforms opening one as a stream succeeds.
         std::error_code ec;
         if (std::filesystem::is_directory(v, ec))
             engine::Log::Warning("Ignoring the CA file " + v + ": it is a folder");
         else if (std::ifstream(v).good())
             s.caFile = v;
         else
             engine::Log::Warning("Ignoring the CA file " + v + ": it cannot be read");
     }},
};
}  // namespace

engine::HttpConfig GameSettings::Http() const {
    engine::HttpConfig c;
    c.caFile = caFile;
    c.connectTimeout = connectTimeout;
    c.requestTimeout = requestTimeout;
    c.serverUrl = serverUrl;
    return c;
}

std::vector<std::string> GameSettings::Configure(const std::vector<std::string>& args,
                                                 std::string* error) {
    GameSettings& s = Get();
    for (const Entry& e : kEntries)
        if (const char* v = std::getenv(e.env)) e.apply(s, v);
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const Entry* match = nullptr;
        // There is no early exit, so if two entries shared a flag the later one would apply.
        for (const Entry& e : kEntries)
            if (args[i] == e.flag) match = &e;
        if (!match) {
            // An unrecognised flag goes to the caller and so does its value, as the next argument
            // is then looked at on its own.
            rest.push_back(args[i]);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            // Advancing `i` here consumes the value. With "--ads --ca-file x", --ads is reported
            // as lacking a value, yet --ca-file is still read and takes x. Only the first such
            // error is kept.
            match->apply(s, args[++i]);
        } else if (error && error->empty()) {
            // The next flag is no value: taking it would silently drop it.
            *error = args[i] + " needs a value";
        }
    }
    return rest;
}
