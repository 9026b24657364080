// A stored picture of the art cache on any bytes: never crashes, takes only a whole picture of a
// sane size, and what it takes writes back to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ArtCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Sprite sprite;
    if (!ArtCache::Parse(bytes, sprite)) {
        if (!sprite.image.rgba.empty() || sprite.image.w != 0) __builtin_trap();
        return 0;
    }
    if (sprite.image.w <= 0 || sprite.image.h <= 0 || sprite.image.w > 4096 ||
        sprite.image.h > 4096)
        __builtin_trap();
    if (ArtCache::Format(sprite) != bytes) __builtin_trap();
    return 0;
}
