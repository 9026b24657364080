// What a browser sends for a file of the web folder: the method, the path, Accept-Encoding and
// If-None-Match, one a line. Whatever they hold, the answer is a file of the folder or a refusal,
// and a body only ever comes from the folder.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "WebFiles.h"

namespace {

struct Folder {
    std::string dir;
    server::WebFiles* web = nullptr;

    Folder() {
        char pattern[] = "/tmp/bricks-web-fuzz-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/sub");
        std::ofstream(dir + "/index.html") << "<!doctype html>" << std::string(500, ' ');
        std::ofstream(dir + "/sub/game.3f9a0c1b.js") << std::string(500, '/');
        std::ofstream(dir + "/.hidden") << "no";
        web = new server::WebFiles(dir);
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    std::string in(reinterpret_cast<const char*>(data), size);
    std::string part[4];
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        size_t nl = in.find('\n', at);
        part[i] = in.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    server::WebReply r = folder.web->Serve(part[0], part[1], part[2], part[3]);
    if (r.status != 200 && r.status != 304 && r.status != 404 && r.status != 405) __builtin_trap();
    if (r.status == 200 && r.body.empty()) __builtin_trap();
    if (r.status != 200 && r.status >= 400 && r.body.find("hidden") != std::string::npos)
        __builtin_trap();
    return 0;
}
