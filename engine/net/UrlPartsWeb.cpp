#include <emscripten.h>

#include <cstdlib>

#include "net/UrlParts.h"

namespace engine {

namespace {
// The browser's own URL parser, which fetch sends with. Returns "ok\nscheme\nhost\nport" or
// "error\nreason", in memory the caller frees.
// clang-format off
EM_JS(char*, ParseWithBrowser, (const char* text), {
    let out;
    try {
        const u = new URL(UTF8ToString(text));
        out = "ok\n" + u.protocol.replace(/:$/, "") + "\n" + u.hostname + "\n" + u.port;
    } catch (e) {
        out = "error\n" + e.message;
    }
    const n = lengthBytesUTF8(out) + 1;
    const p = _malloc(n);
    stringToUTF8(out, p, n);
    return p;
});
// clang-format on
}  // namespace

bool UrlParts::Parse(const std::string& url, UrlParts* parts, std::string* why) {
    char* raw = ParseWithBrowser(url.c_str());
    std::string out = raw ? raw : "error\nout of memory";
    std::free(raw);
    std::size_t a = out.find('\n');
    std::string status = out.substr(0, a);
    std::string rest = a == std::string::npos ? std::string() : out.substr(a + 1);
    if (status != "ok") {
        *why = rest;
        return false;
    }
    std::size_t b = rest.find('\n'), c = rest.find('\n', b + 1);
    parts->scheme = rest.substr(0, b);
    parts->host = rest.substr(b + 1, c - b - 1);
    parts->port = rest.substr(c + 1);
    return true;
}

}  // namespace engine
