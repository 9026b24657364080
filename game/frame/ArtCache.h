#pragma once
// The game's drawn pictures kept on disk between runs, so that a window opens without painting
// them again: one file a picture under <folder>/<art version>/, the version a hash of the code
// that draws them (a changed painter reads nothing old). Off until Use() names a folder: the
// window turns it on, headless runs and tests draw every picture afresh. A file that cannot be
// read back whole is ignored and drawn again; a folder that cannot be written only costs the time.
#include <string>
#include <string_view>

#include "Sprite.h"

class ArtCache {
public:
    // Keeps pictures under `folder` from now on (made when missing), and removes what earlier
    // versions of the art left there.
    static void Use(const std::string& folder);
    static void Stop();
    // $XDG_CACHE_HOME/bricks/art, else ~/.cache/bricks/art; empty without a home folder.
    static std::string DefaultFolder();

    // The picture stored under `key` into `sprite` (its image and slice border); false when the
    // cache is off or holds no good copy.
    static bool Load(const std::string& key, engine::Sprite& sprite);
    static void Store(const std::string& key, const engine::Sprite& sprite);

    // A stored file's bytes back into `sprite`; false (sprite untouched) unless they are a whole
    // picture of a sane size.
    static bool Parse(std::string_view bytes, engine::Sprite& sprite);
    static std::string Format(const engine::Sprite& sprite);
};
