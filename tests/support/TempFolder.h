#pragma once
// A fresh folder under the test temp folder ($TEST_TMPDIR or $TMPDIR, else /tmp), removed with
// everything in it when this ends. `prefix` starts its name, so that a folder left behind by a
// killed run says which test made it. `path` is empty when no folder could be made.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "bricks-test") {
        std::string base = "/tmp";
        for (const char* name : {"TEST_TMPDIR", "TMPDIR"})
            if (const char* v = std::getenv(name); v && *v) {
                base = v;
                break;
            }
        std::string pattern = base + "/" + prefix + "-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The path of `name` inside the folder.
    std::string operator/(const std::string& name) const { return path + "/" + name; }

    // Every byte of every file under the folder, one after another: a check that a secret
    // reached no file, journals included.
    std::string AllBytes() const {
        std::string bytes;
        for (const auto& file : std::filesystem::recursive_directory_iterator(path)) {
            if (!file.is_regular_file()) continue;
            std::ifstream in(file.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), {});
        }
        return bytes;
    }

    std::string path;
};
