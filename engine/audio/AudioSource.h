#pragma once
// An audio source on a scene object: one-shots that mix, or one clip that loops or plays once
// (music). Sources play through the audio device the app installed (the mixer in the window, a
// recording device headless and in tests). A missing clip plays nothing.
#include <memory>
#include <string>

#include "audio/AudioClip.h"
#include "audio/AudioDevice.h"
#include "core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return currentVolume; }
    void SetVolume(float v);
    void Play();
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    void Awake() override;
    void Fields(FieldVisitor& v) override;

    // The device every source plays through; not owned.
    static void SetDevice(AudioDevice* device);
    static AudioDevice* Device();
    // Counts the devices installed so far: a cache of clips is good for one device only.
    static unsigned DeviceGeneration();
    // Loads "<folder>/<name>.wav" through the device; nullptr when there is none.
    static std::shared_ptr<AudioClip> LoadClip(const std::string& name);

private:
    int Voice();
    int voice = -1;
    float currentVolume = 1;
    bool paused = false;
};

}  // namespace engine
