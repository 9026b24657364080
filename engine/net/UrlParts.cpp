/*
 * Splits an address with libcurl's URL parser: the whole text is set into a handle, then the
 * scheme, host and port are read back as copies.
 */
#include "net/UrlParts.h"

#include <curl/curl.h>

#include <memory>

namespace engine {

bool UrlParts::Parse(const std::string& url, UrlParts* parts, std::string* why) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> u(curl_url(), curl_url_cleanup);
    if (!u) {
        *why = "out of memory";
        return false;
    }
    // With no flags set, an address without a scheme is refused rather than guessed at. `parts`
    // stays untouched on failure.
    if (CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0); rc != CURLUE_OK) {
        *why = curl_url_strerror(rc);
        return false;
    }
    auto part = [&](CURLUPart which) {
        char* text = nullptr;
        std::string out;
        if (curl_url_get(u.get(), which, &text, 0) == CURLUE_OK && text) out = text;
        curl_free(text);
        return out;
    };
    parts->scheme = part(CURLUPART_SCHEME);
    parts->host = part(CURLUPART_HOST);
    parts->port = part(CURLUPART_PORT);
    return true;
}

}  // namespace engine
