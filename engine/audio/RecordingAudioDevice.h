#pragma once
// An audio device that plays nothing and writes down every play in order, for tests and the
// headless run. It reads clip lengths from the WAV headers in its folder and follows each voice
// through time (SetTime), so that IsPlaying and the voice state answer as the real mixer would.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioDevice.h"

namespace engine {

enum class AudioPlayKind {
    OneShot,
    Loop,  // a stream that repeats
    Once,  // a stream played once (PlayLoop with loop false)
};

// Clip names are kept once per name, so recording a play never copies a string.
using ClipName = std::shared_ptr<const std::string>;

struct AudioRecord {
    ClipName clipName;
    const std::string& clip() const { return *clipName; }
    float volume;  // the level the play started at, clamped to 0..1
    double time;   // the time given to SetTime last before the play
    AudioPlayKind kind;
    int voice;
};

// What one voice is doing, as tests see it.
struct RecordedVoiceState {
    std::string stream;          // the clip of the stream; empty when there is none
    bool streamPlaying = false;  // sounding, not paused
    bool streamPaused = false;
    bool looping = false;
    float volume = 1;
    int oneShotsPlaying = 0;  // one-shots still sounding, not paused
    int oneShotsPaused = 0;
    std::vector<float> oneShotVolumes;  // the level of each one-shot not yet ended, oldest first
};

class RecordingAudioDevice final : public AudioDevice {
public:
    // `folder` holds the WAV files; it is only read, never written.
    explicit RecordingAudioDevice(std::string folder);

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
    // Moves every sound that is not paused on by the time passed since the last call; a time
    // that goes backwards (a new run) moves nothing.
    void SetTime(double seconds) override;

    const std::vector<AudioRecord>& Records() const { return records; }
    void ClearRecords() { records.clear(); }
    // The state of a voice; an unknown voice reads as a silent default.
    RecordedVoiceState VoiceState(int voice) const;

private:
    struct Sound {
        ClipName clip;
        double remaining = 0;  // seconds left to sound; unused by a loop
        bool paused = false;
        float volume = 1;     // a one-shot's level when it started
        float reference = 0;  // the voice's volume then; 0: not scaled by later changes
    };
    static float Level(const Sound& oneShot, float voiceVolume);
    struct Voice {
        float volume = 1;
        bool hasStream = false;
        bool looping = false;
        Sound stream;
        std::vector<Sound> oneShots;
    };
    Voice* Find(int voice, const char* call);
    static bool Sounding(const Sound& sound, bool looping) {
        return !sound.paused && (looping || sound.remaining > 0);
    }

    std::string folder;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips;  // null: no such clip
    std::map<int, Voice> voices;
    std::vector<AudioRecord> records;
    std::unordered_map<std::string, ClipName> names;
    const ClipName& Intern(const std::string& name);
    double time = 0;
    int nextVoice = 1;
};

}  // namespace engine
