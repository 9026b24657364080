#pragma once
// Writes small WAV files for the audio tests, including the odd ones real files turn out to be:
// extra chunks, odd chunk sizes, files cut short.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace engine::test {

struct WavShape {
    int sampleRate = 44100;
    int channels = 1;
    int bits = 16;
    long long frames = 4410;
    uint16_t format = 1;          // 1 integer PCM, 3 float, 2 a compressed one
    std::string chunkBeforeData;  // body of a LIST chunk between "fmt " and "data"
    long long cutBytes = 0;       // bytes of sample data left out although the header counts them
    bool withData = true;
};

// A plain PCM file of the given shape.
inline WavShape Pcm(int sampleRate, int channels, int bits, long long frames) {
    WavShape shape;
    shape.sampleRate = sampleRate;
    shape.channels = channels;
    shape.bits = bits;
    shape.frames = frames;
    return shape;
}

inline void PutU16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8 & 0xFF));
}
inline void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

inline void WriteWav(const std::filesystem::path& path, const WavShape& shape) {
    const uint32_t frameBytes = uint32_t(shape.channels * shape.bits / 8);
    const uint32_t dataBytes = uint32_t(shape.frames) * frameBytes;
    std::string body = "WAVE";
    body += "fmt ";
    PutU32(body, 16);
    PutU16(body, shape.format);
    PutU16(body, uint32_t(shape.channels));
    PutU32(body, uint32_t(shape.sampleRate));
    PutU32(body, uint32_t(shape.sampleRate) * frameBytes);
    PutU16(body, frameBytes);
    PutU16(body, uint32_t(shape.bits));
    if (!shape.chunkBeforeData.empty()) {
        body += "LIST";
        PutU32(body, uint32_t(shape.chunkBeforeData.size()));
        body += shape.chunkBeforeData;
        if (shape.chunkBeforeData.size() % 2) body.push_back('\0');
    }
    if (shape.withData) {
        body += "data";
        PutU32(body, dataBytes);
        // A quiet ramp rather than silence, so the mixer has something real to convert.
        std::string samples(dataBytes - shape.cutBytes, '\0');
        for (size_t i = 1; i < samples.size(); i += 2) samples[i] = char(i / 2 % 8);
        body += samples;
    }
    std::string file = "RIFF";
    PutU32(file, uint32_t(body.size()));
    file += body;
    std::ofstream(path, std::ios::binary).write(file.data(), std::streamsize(file.size()));
}

}  // namespace engine::test
