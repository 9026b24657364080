#pragma once
// Where the game's sounds go. Clips are loaded by name from one folder; sounds are played on
// voices, small integers the caller allocates (one per audio source). A voice has a volume, a
// stream (a loop, or music played once) and any number of one-shots that mix freely.
//
// Everything is called from the main thread. Misuse (an unknown voice, a clip from another
// device) is logged and the call does nothing.
#include <memory>
#include <string>

#include "audio/AudioClip.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // The clip in `<folder>/<name>.wav` (or `.ogg`, on a device that decodes it), loaded once and
    // cached by name. A missing or unreadable file gives nullptr, and says so in the log the first
    // time the name is asked for.
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& name) = 0;

    // A new voice at volume 1, silent. Ids are never reused.
    virtual int CreateVoice() = 0;
    // Stops everything on the voice and forgets it; the id is invalid afterwards.
    virtual void ReleaseVoice(int voice) = 0;

    // Plays the clip once at `volume`, mixed over whatever already sounds: one-shots never cut
    // each other nor the stream. `volume` is the level heard (a source passes its own volume
    // times the one-shot's scale).
    virtual void PlayOneShot(int voice, const AudioClip& clip, float volume) = 0;
    // Starts the clip as the voice's stream, replacing the previous one; it repeats until
    // stopped, or plays once when `loop` is false (music with an end). `volume` becomes the
    // voice's volume.
    virtual void PlayLoop(int voice, const AudioClip& clip, float volume, bool loop = true) = 0;
    // Stops the stream and the one-shots of the voice.
    virtual void Stop(int voice) = 0;
    // Holds the stream and the running one-shots where they are; later one-shots still play.
    virtual void Pause(int voice) = 0;
    // Lets what Pause held go on from where it stopped.
    virtual void Resume(int voice) = 0;
    // The voice's volume: the stream plays at it from now on, and the one-shots still sounding
    // follow in proportion (one played at 0.4 while the voice was at 0.8 goes to 0.2 when the
    // voice goes to 0.4; one played while the voice was at 0 keeps its level).
    virtual void SetVolume(int voice, float volume) = 0;
    // True while the stream or a one-shot of the voice is sounding; paused sounds do not count.
    virtual bool IsPlaying(int voice) const = 0;

    // The game's time in seconds, set once per frame, so that recorded plays carry a time.
    virtual void SetTime(double seconds) = 0;

protected:
    // Volumes outside 0..1 are clamped, and a NaN is silence: a bad number never gets louder.
    static float ClampVolume(float volume) {
        if (!(volume > 0.0f)) return 0.0f;
        return volume < 1.0f ? volume : 1.0f;
    }
    static std::string ClipPath(const std::string& folder, const std::string& name) {
        return folder.empty() ? name + ".wav" : folder + "/" + name + ".wav";
    }
};

}  // namespace engine
