#include "GameSettings.h"

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Log.h"

GameSettings& GameSettings::Get() {
    static GameSettings settings;
    return settings;
}

namespace {
// Why `v` is no usable https address, or empty when it is one. libcurl's own parser judges it,
// so what passes here is what the requests will reach.
std::string UrlProblem(const std::string& v) {
    for (unsigned char c : v)
        if (c < 0x20 || c == 0x7f || c == ' ') return "it holds a space or a control character";
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url) return "it cannot be parsed";
    if (CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, v.c_str(), 0); rc != CURLUE_OK)
        return std::string("it is not an address (") + curl_url_strerror(rc) + ")";
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string out;
        if (curl_url_get(url.get(), which, &text, 0) == CURLUE_OK && text) out = text;
        curl_free(text);
        return out;
    };
    if (part(CURLUPART_SCHEME) != "https") return "it must be an https address";
    if (part(CURLUPART_HOST).empty()) return "it names no host";
    if (part(CURLUPART_PORT) == "0") return "port 0 is no port";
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
    {"--ad-challenge-key", "BRICKS_AD_CHALLENGE_KEY",
     [](GameSettings& s, const std::string& v) {
         if (v.empty())
             engine::Log::Warning("Ignoring an empty ad challenge key");
         else
             s.adChallengeKey = v;
     }},
    {"--ad-challenge-factor", "BRICKS_AD_CHALLENGE_FACTOR",
     [](GameSettings& s, const std::string& v) {
         char* end = nullptr;
         long n = std::strtol(v.c_str(), &end, 10);
         if (v.empty() || *end || n <= 0 || n > 1000000)
             engine::Log::Warning("Ignoring the ad challenge factor: not a positive number");
         else
             s.adChallengeFactor = static_cast<int>(n);
     }},
    {"--ca-file", "BRICKS_CA_FILE",
     [](GameSettings& s, const std::string& v) {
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

std::vector<std::string> GameSettings::Configure(const std::vector<std::string>& args,
                                                 std::string* error) {
    GameSettings& s = Get();
    for (const Entry& e : kEntries)
        if (const char* v = std::getenv(e.env)) e.apply(s, v);
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const Entry* match = nullptr;
        for (const Entry& e : kEntries)
            if (args[i] == e.flag) match = &e;
        if (!match) {
            rest.push_back(args[i]);
        } else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
            match->apply(s, args[++i]);
        } else if (error && error->empty()) {
            // The next flag is no value: taking it would silently drop it.
            *error = args[i] + " needs a value";
        }
    }
    return rest;
}
