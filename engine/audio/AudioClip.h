#pragma once
// A sound loaded by an AudioDevice: its name, format and length. Plain data; the game holds clips
// through shared pointers handed out by AudioDevice::LoadClip.
#include <string>

namespace engine {

struct AudioClip {
    std::string name;    // as asked for in LoadClip, without folder or ".wav"
    int sampleRate = 0;  // frames per second of the file
    int channels = 0;    // 1 mono, 2 stereo
    float length = 0;    // seconds
    // The device's own data for this clip. Owned by the device that loaded it and valid only while
    // that device lives; null on devices that play nothing. Nobody else may read it.
    const void* handle = nullptr;
};

}  // namespace engine
