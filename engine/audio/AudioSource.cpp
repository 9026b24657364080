/*
 * Plays sounds for a scene object by passing calls on to one device shared by all sources, through
 * a voice that is made when first needed. Volume and the paused flag are kept here as well, so
 * they can be set before a voice exists. Without a device, the playback calls change only the
 * source's own state.
 */
#include "audio/AudioSource.h"

namespace engine {

namespace {
AudioDevice* device = nullptr;
unsigned generation = 0;
}  // namespace

void AudioSource::SetDevice(AudioDevice* d) {
    device = d;
    ++generation;
}
unsigned AudioSource::DeviceGeneration() {
    return generation;
}
AudioDevice* AudioSource::Device() {
    return device;
}

std::shared_ptr<AudioClip> AudioSource::LoadClip(const std::string& name) {
    return device ? device->LoadClip(name) : nullptr;
}

AudioSource::~AudioSource() {
    if (device && voice >= 0) device->ReleaseVoice(voice);
}

// Makes the voice on first use, so a source that never plays takes none. The stored volume is
// handed over at once, because a new voice starts at 1.
int AudioSource::Voice() {
    if (voice < 0 && device) {
        voice = device->CreateVoice();
        device->SetVolume(voice, currentVolume);
    }
    return voice;
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::SetVolume(float v) {
    currentVolume = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (device && voice >= 0) device->SetVolume(voice, currentVolume);
}

void AudioSource::Play() {
    paused = false;
    if (!device || !clip) return;
    device->PlayLoop(Voice(), *clip, currentVolume, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!device || !c) return;
    // A source at 0.5 with a scale of 0.4 asks for a level of 0.2.
    device->PlayOneShot(Voice(), *c, currentVolume * volumeScale);
}

void AudioSource::Stop() {
    paused = false;
    if (device && voice >= 0) device->Stop(voice);
}

void AudioSource::Pause() {
    if (device && voice >= 0) device->Pause(voice);
    paused = true;
}

void AudioSource::UnPause() {
    if (device && voice >= 0) device->Resume(voice);
    paused = false;
}

bool AudioSource::isPlaying() const {
    return device && voice >= 0 && !paused && device->IsPlaying(voice);
}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("volume", currentVolume);
    v.Field("loop", loop);
    std::string name = clip ? clip->name : "";
    v.Field("clip", name);
}

}  // namespace engine
