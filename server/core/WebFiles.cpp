#include "WebFiles.h"

#include <sodium.h>
#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace server {

namespace fs = std::filesystem;

namespace {

// The built game is a few megabytes; a folder far past that is a wrong --web argument.
constexpr uintmax_t kMaxTotalBytes = 256u << 20;

constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-ancestors 'none'";

struct Kind {
    const char* extension;
    const char* type;
    bool compress;
};
constexpr Kind kKinds[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript", true},
    {".mjs", "text/javascript", true},
    {".wasm", "application/wasm", true},
    {".css", "text/css", true},
    {".json", "application/json", true},
    {".webmanifest", "application/manifest+json", true},
    {".png", "image/png", false},
    {".svg", "image/svg+xml", true},
    {".ico", "image/x-icon", true},
    {".txt", "text/plain; charset=utf-8", true},
};

const Kind& KindOf(const std::string& name) {
    static const Kind packed{"", "application/octet-stream", true};
    for (const Kind& k : kKinds) {
        std::string_view ext = k.extension;
        if (name.size() > ext.size() &&
            name.compare(name.size() - ext.size(), ext.size(), ext) == 0)
            return k;
    }
    return packed;
}

// A name that carries a content hash ("game.3f9a0c1b.wasm", "app-5e1d2c3b4a.js") never changes
// under the same name, so the browser may keep it for good; everything else is checked again on
// each use, which is what the service worker needs to see a new build whole.
bool HasHash(std::string_view name) {
    size_t from = 0;
    while (from <= name.size()) {
        size_t to = name.find_first_of(".-_", from);
        if (to == std::string_view::npos) to = name.size();
        std::string_view part = name.substr(from, to - from);
        if (part.size() >= 8 &&
            part.find_first_not_of("0123456789abcdef") == std::string_view::npos)
            return true;
        from = to + 1;
    }
    return false;
}

std::string Gzip(const std::string& in) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&z, in.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int r = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return r == Z_STREAM_END ? out : std::string();
}

std::string Etag(const std::string& bytes, const char* suffix) {
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(bytes.data()),
                       bytes.size(), nullptr, 0);
    char hex[sizeof hash * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
    return "\"" + std::string(hex) + suffix + "\"";
}

std::string ReadAll(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    if (!f) throw std::runtime_error("Cannot read " + path.string());
    return s.str();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Calls `each` with every comma-separated item of a header value, trimmed.
template <typename F>
void Items(std::string_view value, F each) {
    while (!value.empty()) {
        size_t comma = value.find(',');
        each(Trim(value.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        value.remove_prefix(comma + 1);
    }
}

bool Lower(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// "gzip", "gzip;q=0.5" or "*" with a weight above zero.
bool AcceptsGzip(std::string_view acceptEncoding) {
    bool gzip = false, star = false, gzipNamed = false;
    Items(acceptEncoding, [&](std::string_view item) {
        size_t semi = item.find(';');
        std::string_view coding = Trim(item.substr(0, semi));
        bool zero = false;
        if (semi != std::string_view::npos) {
            std::string_view param = Trim(item.substr(semi + 1));
            if (param.size() >= 2 && (param[0] == 'q' || param[0] == 'Q') && param[1] == '=') {
                std::string_view q = param.substr(2);
                zero = q.find_first_not_of("0.") == std::string_view::npos;
            }
        }
        if (Lower(coding, "gzip") || Lower(coding, "x-gzip")) {
            gzipNamed = true;
            gzip = !zero;
        } else if (coding == "*") {
            star = !zero;
        }
    });
    return gzip || (!gzipNamed && star);
}

bool Matches(std::string_view ifNoneMatch, const std::string& etag) {
    bool match = false;
    Items(ifNoneMatch, [&](std::string_view tag) {
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (tag == "*" || tag == etag) match = true;
    });
    return match;
}

}  // namespace

WebFiles::WebFiles(const std::string& dir) {
    std::error_code ec;
    fs::path root = fs::canonical(dir, ec);
    if (ec || !fs::is_directory(root))
        throw std::runtime_error("The web folder " + dir + " cannot be read");
    uintmax_t total = 0;
    fs::recursive_directory_iterator it(root, ec), end;
    if (ec) throw std::runtime_error("The web folder " + dir + " cannot be read: " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw std::runtime_error("Cannot list " + dir + ": " + ec.message());
        const fs::path& path = it->path();
        if (path.filename().string().front() == '.') {
            if (it->is_directory(ec) && !it->is_symlink(ec)) it.disable_recursion_pending();
            continue;
        }
        fs::path target = path;
        if (it->is_symlink(ec)) {
            target = fs::canonical(path, ec);
            if (ec) continue;  // a link to nowhere
            auto rel = target.lexically_relative(root);
            if (rel.empty() || *rel.begin() == "..") continue;  // leads out of the folder
        }
        if (!fs::is_regular_file(target, ec)) continue;
        total += fs::file_size(target, ec);
        if (total > kMaxTotalBytes)
            throw std::runtime_error("The web folder " + dir + " holds more than 256 MiB");
        Add("/" + path.lexically_relative(root).generic_string(), ReadAll(target));
    }
}

void WebFiles::Add(const std::string& urlPath, std::string bytes) {
    std::string name = urlPath.substr(urlPath.rfind('/') + 1);
    const Kind& kind = KindOf(name);
    File f;
    f.type = kind.type;
    f.html = kind.extension == std::string_view(".html");
    f.cacheControl = HasHash(name) ? "public, max-age=31536000, immutable" : "no-cache";
    f.etag = Etag(bytes, "");
    if (kind.compress) {
        std::string gz = Gzip(bytes);
        if (!gz.empty() && gz.size() < bytes.size()) {
            f.gzip = std::move(gz);
            f.gzipEtag = Etag(bytes, "-gz");
        }
    }
    f.bytes = std::move(bytes);
    files.emplace(urlPath, std::move(f));
}

WebReply WebFiles::Serve(std::string_view method, std::string_view path,
                         std::string_view acceptEncoding, std::string_view ifNoneMatch) const {
    std::string key(path);
    if (key.empty() || key.back() == '/') key += "index.html";
    auto it = files.find(key);
    if (it == files.end()) return {404, "No such file", {}};
    if (method != "GET" && method != "HEAD")
        return {405, "This address takes GET and HEAD only", {{"Allow", "GET, HEAD"}}};

    const File& f = it->second;
    bool gzip = !f.gzip.empty() && AcceptsGzip(acceptEncoding);
    const std::string& etag = gzip ? f.gzipEtag : f.etag;
    WebReply reply;
    reply.headers = {{"Content-Type", f.type}, {"Cache-Control", f.cacheControl}, {"ETag", etag}};
    if (!f.gzip.empty()) reply.headers.emplace_back("Vary", "Accept-Encoding");
    if (f.html) reply.headers.emplace_back("Content-Security-Policy", kPolicy);
    if (!ifNoneMatch.empty() && Matches(ifNoneMatch, etag)) {
        reply.status = 304;
        return reply;
    }
    if (gzip) reply.headers.emplace_back("Content-Encoding", "gzip");
    reply.body = gzip ? f.gzip : f.bytes;
    return reply;
}

}  // namespace server
