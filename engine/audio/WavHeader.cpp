/*
 * Walks the chunks of a RIFF file until it has the format and the data size, then turns them into
 * a frame count. The values are checked only after the walk, because the data chunk may come
 * before the format that gives its bytes a meaning. Each rejection goes through Fail, which passes
 * the reason to the caller.
 */
#include "audio/internal/WavHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

// Puts the little-endian bytes together one by one, so neither the host's byte order nor alignment
// matters: 44 AC 00 00 gives 0x44 + 0xAC00 = 44100.
uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Returns nullopt so that a caller can set the reason and leave in one statement; `why` may be
// null.
std::nullopt_t Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::optional<WavHeader> WavHeader::Read(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why, "missing");
    in.seekg(0, std::ios::end);
    const long long fileSize = in.tellg();
    in.seekg(0, std::ios::beg);

    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(why, "not a WAV file");

    // Chunks may come in any order and other chunks (LIST, fact, cue) may sit between them; each
    // chunk is padded to an even size.
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
    uint32_t rate = 0;
    long long dataBytes = -1;
    long long pos = 12;
    while (pos + 8 <= fileSize && (!haveFormat || dataBytes < 0)) {
        unsigned char head[8];
        // Seeks every time, since reading a format chunk leaves the stream somewhere inside it.
        in.seekg(pos);
        if (!in.read(reinterpret_cast<char*>(head), sizeof head)) break;
        // Held in 64 bits, so that adding a size near 4 GiB to the position cannot wrap round.
        const long long size = U32(head + 4);
        const long long body = pos + 8;
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // Reads no more than the buffer holds; the bytes a shorter chunk lacks stay zero.
            const long long want = size < 40 ? size : 40;
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), want))
                return Fail(why, "broken format chunk");
            format = U16(fmt);
            channels = U16(fmt + 2);
            rate = U32(fmt + 4);
            blockAlign = U16(fmt + 12);
            bits = U16(fmt + 14);
            // Extensible files carry the real format tag in the first two bytes of the sub-format.
            if (format == kFormatExtensible && size >= 26) format = U16(fmt + 24);
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // A file cut short keeps its header's size; only the bytes present can be played.
            const long long present = fileSize - body;
            dataBytes = size < present ? size : present;
        }
        // A chunk at 12 with size 5 has its body at 20, and the next chunk starts at 20 + 5 + 1 =
        // 26.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return Fail(why, "no format chunk");
    if (dataBytes < 0) return Fail(why, "no data chunk");
    if (format != kFormatPcm && format != kFormatFloat) return Fail(why, "compressed WAV");
    if (channels < 1 || channels > 8 || rate < 1 || rate > 768000)
        return Fail(why, "bad channel count or sample rate");
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32 && bits != 64)
        return Fail(why, "bad sample size");
    // The checks above make this at least 1, so the division below is sound. Two channels of 16
    // bits give 4 bytes a frame.
    const int frameBytes = channels * bits / 8;
    // A block size of 0 is taken as not given.
    if (blockAlign != 0 && blockAlign != frameBytes) return Fail(why, "bad block size");

    WavHeader header;
    header.sampleRate = int(rate);
    header.channels = channels;
    header.bitsPerSample = bits;
    // Rounds down, so an incomplete last frame is not counted.
    header.frames = dataBytes / frameBytes;
    return header;
}

}  // namespace engine
