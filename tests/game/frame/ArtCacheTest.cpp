// The art cache on disk: pictures come back exactly as drawn, anything else in the folder is
// refused and drawn again, and other versions' pictures go.
#include "ArtCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameArt.h"
#include "Log.h"
#include "TempFolder.h"

namespace fs = std::filesystem;
using engine::Sprite;

namespace {

// Checks that the picture cache returns what was stored, refuses damaged data and keeps a single
// version folder. The tests pass this small sprite through Store and Load on disk, or through
// Format and Parse in memory, and compare the result. The cache is shared static state: Use names
// its folder and turns it on, and Stop in TearDown turns it off again, so each test that needs the
// disk calls Use itself.
Sprite Picture() {
    Sprite s;
    s.image.w = 3;
    s.image.h = 2;
    // Six pixels for 3 by 2, mixing clear, opaque and partly set values so that a swapped or
    // dropped byte shows.
    s.image.rgba = {0x11223344u, 0, 0xffffffffu, 0x80808080u, 1, 0xdeadbeefu};
    s.border = {1, 0.5f, 2, 0};
    return s;
}

class ArtCacheTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path.empty());
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        // Runs before the folder member is destroyed, so the cache is off by the time its folder
        // goes.
        ArtCache::Stop();
        engine::Log::SetEcho(true);
    }
    // The one version folder Use() made.
    fs::path VersionFolder() const {
        // Takes the first entry found, which is meaningful only while the folder holds nothing
        // else; an empty path means there is no entry.
        for (const auto& e : fs::directory_iterator(folder.path)) return e.path();
        return {};
    }
    TempFolder folder{"bricks-art"};
};

TEST_F(ArtCacheTest, APictureComesBackAsItWasStoredAndOnlyWhileTheCacheIsOn) {
    Sprite none;
    ArtCache::Store("off", Picture());
    EXPECT_FALSE(ArtCache::Load("off", none)) << "off until a folder is named";

    ArtCache::Use(folder.path);
    const Sprite drawn = Picture();
    // The space, slash and non-ASCII letter are all awkward in a file name.
    ArtCache::Store("drawn_odd key/ü", drawn);
    Sprite back;
    ASSERT_TRUE(ArtCache::Load("drawn_odd key/ü", back));
    EXPECT_EQ(back.image.w, 3);
    EXPECT_EQ(back.image.h, 2);
    EXPECT_EQ(back.image.rgba, drawn.image.rgba);
    EXPECT_EQ(back.border.left, 1);
    EXPECT_EQ(back.border.top, 0.5f);
    EXPECT_EQ(back.border.right, 2);
    EXPECT_FALSE(ArtCache::Load("never stored", back));
    // The key is a file name inside the version folder, whatever it holds.
    int files = 0;
    // Looks at regular files directly in the folder. Had the slash made a subfolder, the picture
    // would lie one level down and the count would be 0.
    for (const auto& e : fs::directory_iterator(VersionFolder())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    ArtCache::Stop();
    EXPECT_FALSE(ArtCache::Load("drawn_odd key/ü", back));
}

TEST_F(ArtCacheTest, TheGamesPicturesAreStoredOnFirstUseAndReadBackTheSame) {
    ArtCache::Use(folder.path);
    int draws = 0;
    const Sprite* first = GameArt::Drawn("art-cache-test", [&] {
        ++draws;
        return Picture().image;
    });
    EXPECT_EQ(draws, 1);
    Sprite stored;
    // Reads the cache directly, under the name with the "drawn_" prefix, so the copy on disk is
    // tested and not one held in memory.
    ASSERT_TRUE(ArtCache::Load("drawn_art-cache-test", stored));
    EXPECT_EQ(stored.image.rgba, first->image.rgba);
}

TEST_F(ArtCacheTest, AnythingButAWholePictureIsRefusedAndLeavesTheSpriteAlone) {
    const std::string good = ArtCache::Format(Picture());
    // Overwrites bytes in place and keeps the length, so a refusal comes from the changed field
    // and not from a wrong size. The width sits at offset 8 and the border floats start at 16.
    auto with = [&](size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [](float v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Each case spoils one thing. The NaN border matters because NaN compares false with
    // everything, so a plain test for less than zero would let it through.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut in the header", good.substr(0, 10)},
        {"cut in the pixels", good.substr(0, good.size() - 1)},
        {"a byte too many", good + "x"},
        {"another magic", with(0, "BRKART2")},
        {"no width", with(8, u32(0))},
        {"wider than any screen", with(8, u32(5000))},
        {"sizes that overflow", with(8, u32(0xffffffffu))},
        {"a negative border", with(16, f32(-1))},
        {"a border of no number", with(20, f32(std::nanf("")))},
        {"a border past the picture", with(24, f32(1e9f))},
    };
    for (const auto& c : cases) {
        Sprite s = Picture();
        // The marker 7 differs from the stored first pixel, so a parse that writes before it has
        // finished checking is caught.
        s.image.rgba[0] = 7;
        EXPECT_FALSE(ArtCache::Parse(c.bytes, s)) << c.what;
        EXPECT_EQ(s.image.rgba[0], 7u) << c.what;
        EXPECT_EQ(s.image.w, 3) << c.what;
    }
    Sprite s;
    // The untouched bytes must parse, or the refusals above would prove nothing.
    EXPECT_TRUE(ArtCache::Parse(good, s));
}

TEST_F(ArtCacheTest, AStoredFileThatWasDamagedIsDrawnAgain) {
    ArtCache::Use(folder.path);
    ArtCache::Store("icon_x", Picture());
    const fs::path file = VersionFolder() / "icon_x.art";
    ASSERT_TRUE(fs::exists(file));
    // Cuts three bytes off the end, as an interrupted write might.
    fs::resize_file(file, fs::file_size(file) - 3);
    Sprite s;
    EXPECT_FALSE(ArtCache::Load("icon_x", s));
    // Storing again must replace the damaged file, not keep it because the name is taken.
    ArtCache::Store("icon_x", Picture());
    EXPECT_TRUE(ArtCache::Load("icon_x", s));
}

TEST_F(ArtCacheTest, OtherVersionsGoAndAFolderThatCannotBeMadeTurnsTheCacheOff) {
    fs::create_directories(fs::path(folder.path) / "0123456789abcdef");
    std::ofstream(fs::path(folder.path) / "0123456789abcdef" / "icon_old.art") << "old";
    ArtCache::Use(folder.path);
    ASSERT_FALSE(VersionFolder().empty());
    EXPECT_NE(VersionFolder().filename(), "0123456789abcdef");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path)) ++entries;
    // One entry means the planted folder was removed along with the file in it, leaving the
    // current version's folder.
    EXPECT_EQ(entries, 1);

    std::ofstream(folder / "file") << "a file, not a folder";
    engine::Log::Clear();
    // No folder can be made beneath a plain file. The cache was on from the earlier Use, so the
    // failed one must turn it off and not fall back to the previous folder.
    ArtCache::Use(folder / "file");
    EXPECT_TRUE(engine::Log::Contains("cannot be made"));
    ArtCache::Store("icon_y", Picture());
    Sprite s;
    EXPECT_FALSE(ArtCache::Load("icon_y", s));
}

}  // namespace
