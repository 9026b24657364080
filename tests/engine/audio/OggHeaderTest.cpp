/*
 * Checks what OggHeader::Read makes of Ogg Vorbis files: channels, sample rate and a length taken
 * from page positions, or a refusal with a reason. The files are built in memory: Identification
 * makes the first packet, Page holds a body with its header fields, and Pages turns a list of them
 * into bytes. The fixture then writes those bytes to disk and gives the path to the reader. Both
 * tests run over tables of such byte strings.
 */
#include "audio/internal/OggHeader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace engine {
namespace {

// The tables fill this by position, so the order of the fields matters. `position` counts sample
// frames up to the last packet that ends on the page: 88200 at 44100 Hz is 2 s. `stream` tells
// interleaved streams apart.
struct Page {
    std::string body;
    int64_t position = 0;  // -1: no packet ends on this page
    uint32_t stream = 7;
    bool first = false;
};

// `bytes` little-endian bytes of `v`; those past its eight are zero.
void Put(std::string& out, uint64_t v, int bytes) {
    // Shifting a 64-bit value by 64 or more is undefined, so bytes past the eighth are written as
    // plain zeros; the 12-byte bit rate field needs this.
    for (int i = 0; i < bytes; ++i) out.push_back(i < 8 ? char(v >> (8 * i) & 0xFF) : '\0');
}

// A Vorbis identification packet, as an encoder writes it first.
std::string Identification(int channels, uint32_t rate, const char* codec = "vorbis") {
    // Packet type 1, then the codec name. With a six-letter name the packet is 1 + 6 + 4 + 1 + 4 +
    // 12 + 2 = 30 bytes, and another name of six letters leaves the later fields where they were.
    std::string id(1, '\x01');
    id += codec;
    Put(id, 0, 4);  // version
    Put(id, uint64_t(channels), 1);
    Put(id, rate, 4);
    Put(id, 0, 12);  // bit rates
    id += "\xB8\x01";  // block sizes, framing
    return id;
}

// The pages as bytes; the checksum is left zero, as nothing here checks it.
std::string Pages(const std::vector<Page>& pages) {
    std::string out;
    for (const Page& p : pages) {
        out += "OggS";
        out.push_back(0);
        out.push_back(p.first ? 0x02 : 0x00);
        // A position of -1 comes out as eight 0xFF bytes, Ogg's mark for a page on which no packet
        // ends.
        Put(out, uint64_t(p.position), 8);
        Put(out, p.stream, 4);
        Put(out, 0, 8);  // sequence, checksum
        // The segment table: a 255 for each full 255 bytes, then a smaller value that ends the
        // packet, so 600 bytes give 255, 255, 90. Its length goes into one byte, so a body must
        // stay below 255 * 255 = 65025 bytes.
        std::string lacing;
        size_t left = p.body.size();
        for (; left >= 255; left -= 255) lacing.push_back(char(255));
        lacing.push_back(char(left));
        out.push_back(char(lacing.size()));
        out += lacing + p.body;
    }
    return out;
}

class OggHeaderTest : public ::testing::Test {
protected:
    std::optional<OggHeader> Read(const std::string& bytes, std::string* why = nullptr) {
        const auto path = folder / "clip.ogg";
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the reader opens the file.
        std::ofstream(path, std::ios::binary) << bytes;
        return OggHeader::Read(path, why);
    }
    TempFolder folder{"bricks-ogg"};
};

TEST_F(OggHeaderTest, LengthComesFromTheLastWholePage) {
    const Page id{Identification(1, 44100), 0, 7, true};
    const Page comments{std::string(300, 'c'), 0};
    const Page audio{std::string(600, 'a'), 44100};
    const Page end{std::string(40, 'a'), 88200};
    // The cut row drops 10 of the last page's 40 body bytes, so the length falls back to the page
    // before it: 44100 / 44100 = 1 s.
    const std::string whole = Pages({id, audio, end});
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
        float seconds;
    };
    // Seconds are the last position that counts over the rate, as in 11025 / 22050 = 0.5. The page
    // of stream 9 would make it 10 s if it counted.
    const Case cases[] = {
        {"mono", Pages({id, comments, audio, end}), 1, 44100, 2.0f},
        {"stereo at another rate",
         Pages({{Identification(2, 22050), 0, 7, true}, comments, {"a", 11025}}), 2, 22050, 0.5f},
        {"a page on which no packet ends keeps the earlier position",
         Pages({id, audio, {std::string(255, 'a'), -1}}), 1, 44100, 1.0f},
        {"another stream's pages do not count", Pages({id, audio, {"x", 441000, 9}}), 1, 44100,
         1.0f},
        {"a page cut short is not counted", whole.substr(0, whole.size() - 10), 1, 44100, 1.0f},
        {"only the headers", Pages({id, comments}), 1, 44100, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto header = Read(c.bytes);
        ASSERT_TRUE(header);
        EXPECT_EQ(header->channels, c.channels);
        EXPECT_EQ(header->sampleRate, c.rate);
        EXPECT_NEAR(header->Length(), c.seconds, 1e-6);
    }
}

TEST_F(OggHeaderTest, RejectsWhatIsNotOggVorbis) {
    const Page audio{"a", 100};
    // The row cut to 20 bytes ends inside the bit rates, so channels and rate are still readable
    // and the packet must be refused all the same.
    const std::pair<const char*, std::string> cases[] = {
        {"a WAV", "RIFF\x24\0\0\0WAVEfmt "},
        {"empty", ""},
        {"Opus", Pages({{Identification(1, 48000, "OpusHd"), 0, 7, true}, audio})},
        {"the first page not marked first", Pages({{Identification(1, 44100), 0}, audio})},
        {"no channels", Pages({{Identification(0, 44100), 0, 7, true}, audio})},
        {"no rate", Pages({{Identification(1, 0), 0, 7, true}, audio})},
        {"the identification cut short",
         Pages({{Identification(1, 44100).substr(0, 20), 0, 7, true}})},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        std::string why;
        EXPECT_FALSE(Read(bytes, &why));
        EXPECT_FALSE(why.empty());
    }
    std::string why;
    EXPECT_FALSE(OggHeader::Read(folder / "absent.ogg", &why));
    // An absent file has a fixed reason; for the rows above any text will do as long as there is
    // some.
    EXPECT_EQ(why, "missing");
}

}  // namespace
}  // namespace engine
