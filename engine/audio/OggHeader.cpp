/*
 * Works out the format and length of an Ogg Vorbis file by walking its pages, without decoding
 * audio. The first page must carry the identification header, which gives channels, rate and
 * stream number; later pages of that stream supply the frame count. A bad first page fails the
 * read, while damage further on just ends the walk and keeps what was found.
 */
#include "audio/internal/OggHeader.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int64_t I64(const unsigned char* p) {
    return int64_t(uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32);
}

constexpr size_t kPageHead = 27;  // "OggS", version, flags, position, stream, sequence, CRC, count
constexpr unsigned char kFirstPage = 0x02;
constexpr size_t kIdentification = 30;

std::nullopt_t Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return std::nullopt;
}

}  // namespace

std::optional<OggHeader> OggHeader::Read(const std::string& path, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(why, "missing");
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    const size_t size = bytes.size();
    const unsigned char* b = bytes.data();

    OggHeader header;
    uint32_t stream = 0;
    bool first = true;
    // Pages follow each other; a page cut short ends the file where the last whole one ended.
    for (size_t pos = 0; pos + kPageHead <= size;) {
        const unsigned char* page = b + pos;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) {
            if (first) return Fail(why, "not an Ogg file");
            break;
        }
        const size_t segments = page[26];
        if (pos + kPageHead + segments > size) break;
        size_t body = 0;
        // The body's size is the sum of the segment table: two entries of 255 and 10 make 265
        // bytes, so the next page begins 27 + 2 + 265 = 294 bytes after this one.
        for (size_t i = 0; i < segments; ++i) body += page[kPageHead + i];
        const size_t start = pos + kPageHead + segments;
        if (start + body > size) break;
        if (first) {
            // The identification header is the first packet, alone on the first page.
            const unsigned char* id = b + start;
            // The order of these tests matters: the table entry is read only once there is a
            // segment, and the packet's bytes only once the body is known to hold all 30.
            if (!(page[5] & kFirstPage) || segments < 1 || page[kPageHead] != kIdentification ||
                body < kIdentification || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0)
                return Fail(why, "not Ogg Vorbis");
            const uint32_t rate = U32(id + 12);
            // The upper limit on the rate also keeps the cast to int below in range.
            if (U32(id + 7) != 0 || id[11] < 1 || id[11] > 8 || rate < 1 || rate > 768000)
                return Fail(why, "bad channel count or sample rate");
            header.channels = id[11];
            header.sampleRate = int(rate);
            stream = U32(page + 14);
            first = false;
        } else if (U32(page + 14) == stream) {
            // -1 marks a page on which no packet ends.
            const int64_t position = I64(page + 6);
            // Each later page overwrites the count, so the last page with a position decides the
            // length; pages of other streams are stepped over.
            if (position >= 0) header.frames = position;
        }
        pos = start + body;
    }
    if (first) return Fail(why, "not an Ogg file");
    return header;
}

}  // namespace engine
