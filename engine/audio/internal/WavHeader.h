#pragma once
// The format and length of a WAV file, read from its header without decoding any sample, so that a
// device that plays nothing still knows how long every clip lasts.
#include <optional>
#include <string>

namespace engine {

struct WavHeader {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    long long frames = 0;  // sample frames actually present in the file

    float Length() const { return sampleRate > 0 ? float(double(frames) / sampleRate) : 0.0f; }

    // Reads the header at path. Returns nothing for a missing file or one that is not an
    // uncompressed (integer or float) WAV; `why`, when given, then says what was wrong.
    static std::optional<WavHeader> Read(const std::string& path, std::string* why = nullptr);
};

}  // namespace engine
