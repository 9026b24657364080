#pragma once
// The format and length of an Ogg Vorbis file, read from its pages without decoding any sound: the
// first page's identification header gives the rate and channels, the last whole page's position
// the number of frames. A device that plays nothing still knows how long the clip lasts.
#include <optional>
#include <string>

namespace engine {

struct OggHeader {
    int sampleRate = 0;
    int channels = 0;
    long long frames = 0;  // sample frames up to the end of the last whole page

    float Length() const { return sampleRate > 0 ? float(double(frames) / sampleRate) : 0.0f; }

    // Reads the file at path. Returns nothing for a missing file or one that is not Ogg Vorbis;
    // `why`, when given, then says what was wrong.
    static std::optional<OggHeader> Read(const std::string& path, std::string* why = nullptr);
};

}  // namespace engine
