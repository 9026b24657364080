/*
 * Checks that WavHeader::Read takes sample rate, channels and length from a WAV file, and refuses
 * with a reason what cannot be played. Most files come from a WavShape that the fixture writes out
 * and reads back; the last test writes raw bytes for files that WriteWav cannot make. The length
 * must follow the sample data actually present, not the size the header claims.
 */
#include "WavHeader.h"

#include <gtest/gtest.h>

#include "TestWav.h"

namespace engine {
namespace {

using test::WavShape;

class WavHeaderTest : public ::testing::Test {
protected:
    // Each call overwrites the same file, so the rows of a table must be written and read one at a
    // time.
    std::optional<WavHeader> Write(const WavShape& shape, std::string* why = nullptr) {
        const auto path = folder / "clip.wav";
        test::WriteWav(path, shape);
        return WavHeader::Read(path, why);
    }
    TempFolder folder{"bricks-audio"};
};

struct LengthCase {
    const char* what;
    WavShape shape;
    float seconds;
};

TEST_F(WavHeaderTest, LengthComesFromTheFramesPresent) {
    WavShape floats = test::Pcm(44100, 1, 32, 44100);
    floats.format = 3;
    WavShape oddChunk;
    // Three bytes plus one pad byte that the chunk size does not count. A reader that skips just
    // three would look for "data" one byte too early.
    oddChunk.chunkBeforeData = "abc";
    WavShape cut;
    // Half of the 4410 * 2 = 8820 data bytes, which leaves 2205 frames, or 0.05 s.
    cut.cutBytes = 4410;
    WavShape cutInFrame = test::Pcm(44100, 2, 16, 4410);
    // 4410 frames of 4 bytes are 17640; less 3 that is 17637, which holds 4409 whole frames.
    cutInFrame.cutBytes = 3;
    const LengthCase cases[] = {
        {"mono 16-bit", test::Pcm(44100, 1, 16, 4410), 0.1f},
        {"stereo counts frames, not samples", test::Pcm(22050, 2, 16, 22050), 1.0f},
        {"8-bit", test::Pcm(8000, 1, 8, 4000), 0.5f},
        {"24-bit stereo", test::Pcm(48000, 2, 24, 12000), 0.25f},
        {"float", floats, 1.0f},
        {"odd-sized chunk before the data is padded", oddChunk, 0.1f},
        {"a file cut short plays only what is there", cut, 0.05f},
        {"a cut inside a frame drops the partial frame", cutInFrame, 4409 / 44100.0f},
        {"no samples", test::Pcm(44100, 1, 16, 0), 0.0f},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = Write(c.shape);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->sampleRate, c.shape.sampleRate);
        EXPECT_EQ(header->channels, c.shape.channels);
        EXPECT_NEAR(header->Length(), c.seconds, 1e-6);
    }
}

TEST_F(WavHeaderTest, RejectsWhatCannotBePlayed) {
    // Each shape below keeps the playable defaults and spoils one field, so a refusal can be
    // traced to that field.
    WavShape compressed;
    compressed.format = 2;
    WavShape noData;
    noData.withData = false;
    WavShape noChannels;
    // No channels means a frame of zero bytes, by which the data size cannot be divided to count
    // frames.
    noChannels.channels = 0;
    WavShape oddBits;
    oddBits.bits = 12;
    const std::pair<const char*, WavShape> cases[] = {
        {"compressed", compressed},
        {"no data chunk", noData},
        {"no channels", noChannels},
        {"12-bit samples", oddBits},
    };
    for (const auto& [what, shape] : cases) {
        SCOPED_TRACE(what);
        std::string why;
        EXPECT_FALSE(Write(shape, &why));
        EXPECT_FALSE(why.empty());
    }
}

TEST_F(WavHeaderTest, MissingAndForeignFilesAreRejected) {
    std::string why;
    EXPECT_FALSE(WavHeader::Read(folder / "absent.wav", &why));
    EXPECT_EQ(why, "missing");

    const auto text = folder / "text.wav";
    std::ofstream(text) << "this is not a sound";
    EXPECT_FALSE(WavHeader::Read(text, &why));
    EXPECT_EQ(why, "not a WAV file");

    // Only the RIFF header: the chunk walk must stop at the end of the file, not read past it.
    const auto stub = folder / "stub.wav";
    // The explicit length of 12 is needed: built from the literal alone, the string would stop at
    // the first zero byte.
    const std::string riffOnly("RIFF\x04\0\0\0WAVE", 12);
    std::ofstream(stub, std::ios::binary) << riffOnly;
    EXPECT_FALSE(WavHeader::Read(stub, &why));
}

}  // namespace
}  // namespace engine
