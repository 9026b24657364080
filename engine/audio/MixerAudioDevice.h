#pragma once
// The game's audio device over SDL_mixer: 44.1 kHz stereo, each one-shot on a free mixer channel
// of its own, each voice's stream on a channel set aside for streams. When no audio device can be
// opened it logs a warning and runs silent, still loading clip lengths from the files' headers so
// that code timed by a clip's length behaves the same.
//
// Only one MixerAudioDevice may be open at a time (SDL_mixer is one global mixer); a second one
// runs silent. Clips it hands out stay valid data after it is gone, but can no longer be played.
// The mix runs through a peak limiter on the master bus (see Limiter), so no number of sounds at
// once clips.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioDevice.h"
#include "audio/Limiter.h"

struct Mix_Chunk;

namespace engine {

class MixerAudioDevice final : public AudioDevice {
public:
    // `folder` holds the WAV (or Ogg Vorbis) files. Opens the sound device: SDL's audio subsystem
    // is started here and stopped in the destructor.
    explicit MixerAudioDevice(std::string folder);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    // False when running silent.
    bool IsOpen() const { return open; }
    // Mixer channels sounding now (paused ones included), for tests and diagnostics.
    int PlayingChannels() const;

    std::shared_ptr<AudioClip> LoadClip(const std::string& name) override;
    int CreateVoice() override;
    void ReleaseVoice(int voice) override;
    void PlayOneShot(int voice, const AudioClip& clip, float volume) override;
    void PlayLoop(int voice, const AudioClip& clip, float volume, bool loop = true) override;
    void Stop(int voice) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void SetVolume(int voice, float volume) override;
    bool IsPlaying(int voice) const override;
    void SetTime(double seconds) override { time = seconds; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct LoadedClip {
        std::shared_ptr<AudioClip> clip;  // null: no such clip
        std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
    };
    struct Voice {
        float volume = 1;
        int streamChannel = -1;  // the stream channel it holds, or -1
    };
    // Who last started a sound on each mixer channel; a channel that has gone quiet is free
    // whatever it says here.
    struct Channel {
        int voice = 0;        // 0: nobody
        float volume = 1;     // a one-shot's level when it started
        float reference = 0;  // its voice's volume then; 0: not scaled by later changes
    };

    Voice* Find(int voice, const char* call);
    Mix_Chunk* ChunkOf(const AudioClip& clip, const char* call);
    bool OwnsSound(int voice, int channel) const;
    int TakeStreamChannel(int voice);
    void ApplyVolume(int channel, float volume) const;
    void ApplyOneShotVolume(int channel, float voiceVolume) const;

    std::string folder;
    std::unique_ptr<Limiter> limiter;  // used by the mixer's thread while the mixer is open
    bool open = false;
    bool audioStarted = false;
    bool warnedChannelsFull = false;
    std::unordered_map<std::string, LoadedClip> clips;
    std::map<int, Voice> voices;
    std::vector<Channel> channels;
    double time = 0;
    int nextVoice = 1;
};

}  // namespace engine
