// The browser build's files served beside the routes, from a small folder made for the test:
// types, caching, compression, revalidation, the page's security headers, and nothing outside
// the folder or hidden in it ever reachable.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TestServer.h"
#include "TlsProbe.h"

namespace {

namespace fs = std::filesystem;
using servertest::RawReply;
using servertest::TestDatabase;
using servertest::TestServer;
using servertest::TlsProbe;

// Compared as one whole string, so a directive that is moved or respaced fails the test as well.
constexpr const char* kPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; "
    "img-src 'self' data: blob:; connect-src 'self'; worker-src 'self'; object-src 'none'; "
    "base-uri 'none'; frame-ancestors 'none'";

// The stream is a temporary that closes at the end of its statement, so the bytes are in the file
// on return. Missing parent folders are made first, which "sub/" and ".git/" rely on.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Gunzip(const std::string& in) {
    z_stream z{};
    // 15 is the largest window; adding 16 makes zlib accept a gzip wrapper only, so a bare zlib
    // stream is refused.
    inflateInit2(&z, 15 + 16);
    std::string out(1 << 20, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // One call has to finish the whole stream, so anything that unpacks to more than the 1 MiB
    // buffer gives the marker text instead, as damaged input does.
    int r = inflate(&z, Z_FINISH);
    out.resize(z.total_out);
    inflateEnd(&z);
    return r == Z_STREAM_END ? out : "(not gzip)";
}

// Each test gets its own folder, database and server. SetUp writes the served files under "web"
// and one file beside it in "outside", then starts the server on that folder.
class WebFiles : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<TestDatabase>("sqlite");
        fs::path web = fs::path(db->folder) / "web";
        std::string page = "<!doctype html><title>Bricks</title>" + std::string(2000, ' ');
        Write(web / "index.html", page);
        Write(web / "sub/index.html", page);
        Write(web / "game.js", script);
        Write(web / "sw.js", script);
        Write(web / "app.0123abcd.js", script);
        // The length is given because the literal begins with a zero byte, at which a plain C
        // string would end.
        Write(web / "game.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, '\0'));
        Write(web / "game.data", std::string(3000, 'd'));
        Write(web / "manifest.webmanifest", R"({"name":"Bricks"})");
        Write(web / "icon.png", "\x89PNG\r\n\x1a\n");
        Write(web / "style.css", "body{margin:0}");
        Write(web / "data.json", "{}");
        Write(web / ".env", "SECRET=1");
        Write(web / ".git/config", "[core]");
        Write(fs::path(db->folder) / "outside/secret.txt", "outside");
        // Three links: one that stays within the folder and is expected to be served, then a file
        // link and a folder link that lead out of it and must give 404.
        fs::create_symlink(web / "game.js", web / "link-inside.js");
        fs::create_symlink(fs::path(db->folder) / "outside/secret.txt", web / "link-outside.txt");
        fs::create_directory_symlink(fs::path(db->folder) / "outside", web / "linked-dir");

        server::ListenOptions listen = TestServer::Listen();
        listen.webDir = web.string();
        srv = std::make_unique<TestServer>(db->address, db->folder, TestServer::Fast(), listen);
    }
    // `headers` holds whole lines, each with its own CRLF, since the last CRLF added here is the
    // blank line that ends the head. "Connection: close" lets ReadToEnd finish when the server
    // closes instead of waiting out its time. The path goes out as written, with no tidying of
    // "..".
    RawReply Get(const std::string& path, const std::string& headers = "",
                 const std::string& method = "GET") {
        return TlsProbe::Send(srv->Port(), method + " " + path +
                                               " HTTP/1.1\r\nHost: a\r\nConnection: close\r\n" +
                                               headers + "\r\n");
    }

    // 23 bytes of code and 3000 slashes, 3023 in all; the long run is what makes the gzip form
    // clearly shorter.
    const std::string script = "console.log('bricks');\n" + std::string(3000, '/');
    // Members are destroyed in reverse order, so the server goes before the database object whose
    // folder it serves from.
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<TestServer> srv;
};

TEST_F(WebFiles, EachFileWithItsTypeAndCaching) {
    struct Case {
        const char* path;
        const char* type;
        const char* cache;
    };
    // Only the name with a hash in it, app.0123abcd.js, may be kept for a year (365 * 86400 =
    // 31536000 seconds). The others must be checked with the server on each use, sw.js and the
    // pages included.
    const Case cases[] = {
        {"/", "text/html; charset=utf-8", "no-cache"},
        {"/index.html", "text/html; charset=utf-8", "no-cache"},
        {"/sub/", "text/html; charset=utf-8", "no-cache"},
        {"/game.js", "text/javascript", "no-cache"},
        {"/sw.js", "text/javascript", "no-cache"},
        {"/link-inside.js", "text/javascript", "no-cache"},
        {"/app.0123abcd.js", "text/javascript", "public, max-age=31536000, immutable"},
        {"/game.wasm", "application/wasm", "no-cache"},
        {"/game.data", "application/octet-stream", "no-cache"},
        {"/manifest.webmanifest", "application/manifest+json", "no-cache"},
        {"/icon.png", "image/png", "no-cache"},
        {"/style.css", "text/css", "no-cache"},
        {"/data.json", "application/json", "no-cache"},
    };
    for (const Case& c : cases) {
        RawReply r = Get(c.path);
        ASSERT_EQ(r.status, 200) << c.path << ": " << r.body;
        EXPECT_EQ(r.headers["content-type"], c.type) << c.path;
        EXPECT_EQ(r.headers["cache-control"], c.cache) << c.path;
        EXPECT_EQ(r.headers["x-content-type-options"], "nosniff") << c.path;
        EXPECT_EQ(r.headers["referrer-policy"], "no-referrer") << c.path;
        bool html = std::string(c.type).rfind("text/html", 0) == 0;
        // Counted before it is read, because operator[] on the map would insert an empty entry and
        // hide that the header was absent.
        EXPECT_EQ(r.headers.count("content-security-policy"), html ? 1u : 0u) << c.path;
        if (html) {
            EXPECT_EQ(r.headers["content-security-policy"], kPolicy);
        }
    }
    EXPECT_EQ(Get("/game.js").body, script);
    EXPECT_EQ(Get("/game.wasm").body.substr(0, 4), std::string("\0asm", 4));
}

// The paths cover hidden names, ".." both plain and percent-encoded, links that lead out, a
// missing file, a file with a slash after it and a doubled leading slash. All of them answer 404,
// so a reply does not tell a hidden file from a missing one.
TEST_F(WebFiles, NothingOutsideTheFolderOrHiddenInIt) {
    for (const char* path :
         {"/.env", "/.git/config", "/../outside/secret.txt", "/%2e%2e/outside/secret.txt",
          "/sub/../../outside/secret.txt", "/link-outside.txt", "/linked-dir/secret.txt",
          "/nothing.js", "/index.html/", "//etc/passwd"}) {
        RawReply r = Get(path);
        EXPECT_EQ(r.status, 404) << path;
        // "outside" is the whole content of the secret file, and also part of some paths, so this
        // fails on a leak and on a 404 that repeats the path.
        EXPECT_EQ(r.body.find("outside"), std::string::npos) << path;
    }
    // The file exists, so the refusal is about the method: 405 with the methods that are allowed,
    // not 404.
    RawReply post = Get("/index.html", "Content-Length: 0\r\n", "POST");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(post.headers["allow"], "GET, HEAD");
}

TEST_F(WebFiles, RoutesKeepTheirAddresses) {
    // Sent without credentials: 401 shows that the route itself answered, where the file lookup
    // would have given 404.
    EXPECT_EQ(Get("/api/plinkard/TopTen").status, 401);
    RawReply unknown = Get("/api/nothing");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body, "No such address");
}

TEST_F(WebFiles, CompressedWhenAcceptedAndRevalidatedByTag) {
    RawReply plain = Get("/game.js");
    // br comes first in the list but is not on offer, so the server has to go on to gzip, whose
    // weight of 0.8 still counts as accepted.
    RawReply gz = Get("/game.js", "Accept-Encoding: br, gzip;q=0.8\r\n");
    EXPECT_EQ(plain.headers.count("content-encoding"), 0u);
    EXPECT_EQ(gz.headers["content-encoding"], "gzip");
    EXPECT_EQ(gz.headers["vary"], "Accept-Encoding");
    EXPECT_LT(gz.body.size(), plain.body.size());
    EXPECT_EQ(Gunzip(gz.body), script);
    EXPECT_EQ(Gunzip(Get("/game.wasm", "Accept-Encoding: gzip\r\n").body).substr(0, 4),
              std::string("\0asm", 4));
    // Refused by weight, or a coding the server lacks: the bytes go out as they are.
    EXPECT_EQ(Get("/game.js", "Accept-Encoding: gzip;q=0\r\n").body, script);
    EXPECT_EQ(Get("/game.js", "Accept-Encoding: br\r\n").body, script);

    // Each form has its own tag; a matching one answers 304 with no body.
    ASSERT_FALSE(plain.headers["etag"].empty());
    EXPECT_NE(plain.headers["etag"], gz.headers["etag"]);
    // The matching tag is second in the list, so a server that compared only the first, or the
    // whole header value, would answer 200.
    RawReply same = Get("/game.js", "If-None-Match: \"x\", " + plain.headers["etag"] + "\r\n");
    EXPECT_EQ(same.status, 304);
    EXPECT_TRUE(same.body.empty());
    EXPECT_EQ(same.headers["etag"], plain.headers["etag"]);
    EXPECT_EQ(
        Get("/game.js", "Accept-Encoding: gzip\r\nIf-None-Match: " + gz.headers["etag"] + "\r\n")
            .status,
        304);
    // The gzip tag without Accept-Encoding: the plain form is chosen, its tag differs, and so the
    // full file is sent.
    EXPECT_EQ(Get("/game.js", "If-None-Match: " + gz.headers["etag"] + "\r\n").status, 200);

    // HEAD: the same header, no body.
    RawReply head = Get("/game.js", "", "HEAD");
    EXPECT_EQ(head.status, 200);
    // The length is that of the body a GET would bring, 3023, although none follows.
    EXPECT_EQ(head.headers["content-length"], std::to_string(script.size()));
    EXPECT_TRUE(head.body.empty());
}

}  // namespace
