/*
 * Builds the whole WAV image in memory, header then samples, low byte first throughout, and writes
 * it out in one call.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

namespace {

void Put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

bool WriteWav16(const std::string& path, const Signal& sound) {
    const uint32_t dataBytes = uint32_t(sound.Size() * 2);
    std::string file;
    file.reserve(44 + dataBytes);
    file += "RIFF";
    // Counts what follows this field: the 44-byte header less the 8 bytes written so far, plus the
    // samples.
    Put32(file, 36 + dataBytes);
    file += "WAVEfmt ";
    Put32(file, 16);
    Put16(file, 1);  // integer PCM
    Put16(file, 1);  // mono
    Put32(file, kRate);
    Put32(file, kRate * 2);
    Put16(file, 2);
    Put16(file, 16);
    file += "data";
    Put32(file, dataBytes);
    for (float s : sound.Samples()) {
        // Clamping first keeps the int16_t cast from wrapping: 1.5 becomes 32767, and -1.0 becomes
        // -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(file, uint32_t(uint16_t(int16_t(v))));
    }
    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
    // A failed open also leaves the stream false.
    return bool(out);
}

}  // namespace soundgen
