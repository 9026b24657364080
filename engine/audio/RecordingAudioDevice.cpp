/*
 * Models voices without any sound: each voice holds at most one stream and a list of one-shots,
 * and every sound carries the seconds it has left. A play starts that countdown at the clip's
 * length and appends a record stamped with the current time. SetTime runs the countdowns down and
 * drops what has ended, while IsPlaying and VoiceState only read the result. Calls that change an
 * existing voice go through Find, so an unknown id gives a warning and changes nothing.
 */
#include "audio/RecordingAudioDevice.h"

#include <algorithm>
#include <utility>

#include "audio/internal/WavHeader.h"
#include "core/Log.h"

namespace engine {

RecordingAudioDevice::RecordingAudioDevice(std::string folder) : folder(std::move(folder)) {}

// Misses are cached as null like hits, so a missing clip is logged once and is not looked for
// again, even if its file appears later.
std::shared_ptr<AudioClip> RecordingAudioDevice::LoadClip(const std::string& name) {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    std::string why;
    const std::string path = ClipPath(folder, name);
    // An empty name skips the read and leaves `why` empty, which the message below turns into "no
    // name".
    if (auto header = name.empty() ? std::nullopt : WavHeader::Read(path, &why)) {
        clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = header->sampleRate;
        clip->channels = header->channels;
        clip->length = header->Length();
    } else {
        Log::Info("audio: no clip '" + name + "' (" + path + ": " +
                  (why.empty() ? "no name" : why) + ")");
    }
    clips.emplace(name, clip);
    return clip;
}

int RecordingAudioDevice::CreateVoice() {
    // Indexing the map creates the voice with its defaults. Ids count up and are not reused, so a
    // released id cannot reach a later voice.
    voices[nextVoice];
    return nextVoice++;
}

void RecordingAudioDevice::ReleaseVoice(int voice) {
    if (Find(voice, "ReleaseVoice")) voices.erase(voice);
}

// The returned reference stays good when more names are added, since an unordered_map does not
// move its elements on a rehash.
const ClipName& RecordingAudioDevice::Intern(const std::string& name) {
    auto it = names.find(name);
    if (it != names.end()) return it->second;
    return names.emplace(name, std::make_shared<const std::string>(name)).first->second;
}

// `call` only names the caller in the warning. The pointer stays valid until this voice is erased;
// creating or releasing other voices does not move it.
RecordingAudioDevice::Voice* RecordingAudioDevice::Find(int voice, const char* call) {
    auto it = voices.find(voice);
    if (it != voices.end()) return &it->second;
    Log::Warning(std::string("audio: ") + call + " on unknown voice " + std::to_string(voice));
    return nullptr;
}

void RecordingAudioDevice::PlayOneShot(int voice, const AudioClip& clip, float volume) {
    Voice* v = Find(voice, "PlayOneShot");
    if (!v) return;
    // The voice's present volume is kept as the reference, so that Level can scale the one-shot by
    // later volume changes.
    v->oneShots.push_back({Intern(clip.name), clip.length, false, ClampVolume(volume), v->volume});
    records.push_back(
        {Intern(clip.name), ClampVolume(volume), time, AudioPlayKind::OneShot, voice});
}

// A one-shot started at 0.8 on a voice at 0.5 reads 0.8 * 0.25 / 0.5 = 0.4 once the voice is at
// 0.25. A reference of 0 would divide by zero, so such a sound keeps its own volume.
float RecordingAudioDevice::Level(const Sound& oneShot, float voiceVolume) {
    if (oneShot.reference <= 0) return oneShot.volume;
    return ClampVolume(oneShot.volume * voiceVolume / oneShot.reference);
}

void RecordingAudioDevice::PlayLoop(int voice, const AudioClip& clip, float volume, bool loop) {
    Voice* v = Find(voice, "PlayLoop");
    if (!v) return;
    // This sets the volume of the whole voice, so one-shots already sounding on it are rescaled
    // too.
    v->volume = ClampVolume(volume);
    v->hasStream = true;
    v->looping = loop;
    // The new stream replaces the old one and starts unpaused, even on a paused voice. One-shots
    // are left alone.
    v->stream = {Intern(clip.name), clip.length, false, v->volume, 0};
    records.push_back({Intern(clip.name), v->volume, time,
                       loop ? AudioPlayKind::Loop : AudioPlayKind::Once, voice});
}

void RecordingAudioDevice::Stop(int voice) {
    Voice* v = Find(voice, "Stop");
    if (!v) return;
    // `looping` keeps its old value, which does no harm because it is read only while hasStream is
    // set.
    v->hasStream = false;
    v->stream = {};
    v->oneShots.clear();
}

void RecordingAudioDevice::Pause(int voice) {
    Voice* v = Find(voice, "Pause");
    if (!v) return;
    v->stream.paused = v->hasStream;
    for (Sound& s : v->oneShots) s.paused = true;
}

void RecordingAudioDevice::Resume(int voice) {
    Voice* v = Find(voice, "Resume");
    if (!v) return;
    v->stream.paused = false;
    for (Sound& s : v->oneShots) s.paused = false;
}

void RecordingAudioDevice::SetVolume(int voice, float volume) {
    if (Voice* v = Find(voice, "SetVolume")) v->volume = ClampVolume(volume);
}

// Asks the map directly, so an unknown voice is just not playing and gives no warning. Paused
// sounds do not count as playing.
bool RecordingAudioDevice::IsPlaying(int voice) const {
    auto it = voices.find(voice);
    if (it == voices.end()) return false;
    const Voice& v = it->second;
    if (v.hasStream && Sounding(v.stream, v.looping)) return true;
    return std::any_of(v.oneShots.begin(), v.oneShots.end(),
                       [](const Sound& s) { return Sounding(s, false); });
}

void RecordingAudioDevice::SetTime(double seconds) {
    const double step = seconds - time;
    // Stored before the early return, so a step back sets the new starting point: going from 12 to
    // 0 moves nothing, and 0.5 after that moves 0.5.
    time = seconds;
    if (!(step > 0)) return;
    for (auto& [id, v] : voices) {
        if (v.hasStream && !v.stream.paused && !v.looping) {
            v.stream.remaining -= step;
            // Music played once ends by itself, as it does in the mixer.
            if (v.stream.remaining <= 0) {
                v.hasStream = false;
                v.stream = {};
            }
        }
        for (Sound& s : v.oneShots)
            if (!s.paused) s.remaining -= step;
        std::erase_if(v.oneShots, [](const Sound& s) { return s.remaining <= 0; });
    }
}

RecordedVoiceState RecordingAudioDevice::VoiceState(int voice) const {
    RecordedVoiceState state;
    auto it = voices.find(voice);
    if (it == voices.end()) return state;
    const Voice& v = it->second;
    state.volume = v.volume;
    if (v.hasStream) {
        state.stream = v.stream.clip ? *v.stream.clip : std::string();
        state.looping = v.looping;
        state.streamPaused = v.stream.paused;
        state.streamPlaying = Sounding(v.stream, v.looping);
    }
    for (const Sound& s : v.oneShots) {
        state.oneShotVolumes.push_back(Level(s, v.volume));
        if (s.paused)
            ++state.oneShotsPaused;
        else if (Sounding(s, false))
            ++state.oneShotsPlaying;
    }
    return state;
}

}  // namespace engine
