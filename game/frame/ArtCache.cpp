#include "ArtCache.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "ArtVersion.h"
#include "Log.h"

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[8] = {'B', 'R', 'K', 'A', 'R', 'T', '1', '\n'};
// The largest picture the game draws is a screen's backdrop; nothing stored is bigger.
constexpr uint32_t kMaxSide = 4096;
constexpr size_t kHeader = sizeof kMagic + 2 * sizeof(uint32_t) + 4 * sizeof(float);

std::string folder;  // the current version's folder; empty while the cache is off

// A key as a file name: letters, digits, '-' and '_' stay, anything else becomes %XX.
std::string FileName(const std::string& key) {
    static const char* hex = "0123456789abcdef";
    std::string name;
    for (unsigned char c : key) {
        if (std::isalnum(c) || c == '-' || c == '_') {
            name += static_cast<char>(c);
        } else {
            name += '%';
            name += hex[c >> 4];
            name += hex[c & 15];
        }
    }
    return name + ".art";
}

template <class T>
void Put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}
template <class T>
T Get(std::string_view bytes, size_t at) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof(T));
    return value;
}

}  // namespace

void ArtCache::Use(const std::string& root) {
    folder.clear();
    if (root.empty()) return;
    std::error_code ec;
    const fs::path here = fs::path(root) / BRICKS_ART_VERSION;
    fs::create_directories(here, ec);
    if (ec) {
        engine::Log::Info("The art cache " + here.string() + " cannot be made (" + ec.message() +
                          "); pictures are drawn on every start");
        return;
    }
    // Pictures of other versions of the art are never read again.
    for (const fs::directory_entry& e : fs::directory_iterator(root, ec))
        if (e.path().filename() != BRICKS_ART_VERSION) fs::remove_all(e.path(), ec);
    folder = here.string();
}

void ArtCache::Stop() {
    folder.clear();
}

std::string ArtCache::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') return (fs::path(cache) / "bricks/art").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return (fs::path(home) / ".cache/bricks/art").string();
    return {};
}

bool ArtCache::Load(const std::string& key, engine::Sprite& sprite) {
    if (folder.empty()) return false;
    std::ifstream in(fs::path(folder) / FileName(key), std::ios::binary | std::ios::ate);
    if (!in) return false;
    // One read of the whole file: pictures run to megabytes.
    const std::streamoff size = in.tellg();
    if (size <= 0 || static_cast<uint64_t>(size) > kHeader + uint64_t{kMaxSide} * kMaxSide * 4)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) return false;
    return Parse(bytes, sprite);
}

void ArtCache::Store(const std::string& key, const engine::Sprite& sprite) {
    if (folder.empty()) return;
    // Written aside and renamed into place, so that a run stopped halfway leaves no torn file
    // and two windows starting at once never read each other's half-written one.
    const fs::path final = fs::path(folder) / FileName(key);
    const fs::path part = final.string() + "." + std::to_string(getpid()) + ".part";
    const std::string bytes = Format(sprite);
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::error_code ignored;
            fs::remove(part, ignored);
            return;
        }
    }
    std::error_code ec;
    fs::rename(part, final, ec);
    if (ec) fs::remove(part, ec);
}

std::string ArtCache::Format(const engine::Sprite& sprite) {
    const engine::Image& image = sprite.image;
    std::string out(kMagic, sizeof kMagic);
    Put<uint32_t>(out, static_cast<uint32_t>(image.w));
    Put<uint32_t>(out, static_cast<uint32_t>(image.h));
    for (float f :
         {sprite.border.left, sprite.border.top, sprite.border.right, sprite.border.bottom})
        Put<float>(out, f);
    out.append(reinterpret_cast<const char*>(image.rgba.data()),
               image.rgba.size() * sizeof(uint32_t));
    return out;
}

bool ArtCache::Parse(std::string_view bytes, engine::Sprite& sprite) {
    if (bytes.size() < kHeader || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return false;
    const uint32_t w = Get<uint32_t>(bytes, 8), h = Get<uint32_t>(bytes, 12);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
    const size_t pixels = static_cast<size_t>(w) * h;
    if (bytes.size() != kHeader + pixels * sizeof(uint32_t)) return false;
    float border[4];
    for (int i = 0; i < 4; ++i) {
        border[i] = Get<float>(bytes, 16 + 4 * i);
        // A border is a width inside the picture: anything else is not ours.
        if (!(border[i] >= 0 && border[i] <= static_cast<float>(std::max(w, h)))) return false;
    }
    sprite.image.w = static_cast<int>(w);
    sprite.image.h = static_cast<int>(h);
    sprite.image.rgba.resize(pixels);
    std::memcpy(sprite.image.rgba.data(), bytes.data() + kHeader, pixels * sizeof(uint32_t));
    sprite.border = {border[0], border[1], border[2], border[3]};
    return true;
}
