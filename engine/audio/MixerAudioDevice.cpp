#include "audio/MixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <optional>
#include <utility>

#include "audio/Limiter.h"
#include "audio/internal/OggHeader.h"
#include "audio/internal/WavHeader.h"
#include "core/Log.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kBufferFrames = 1024;  // about 23 ms: short enough for a bounce to land on its frame
// Streams get channels of their own so that a burst of one-shots can never take a loop's place.
constexpr int kMixChannels = 64;
constexpr int kStreamChannels = 16;

// SDL_mixer has one global mixer, so only one device may drive it.
bool mixerTaken = false;

// The master bus's limiter, run by the mixer's thread on every mixed buffer.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    static_cast<Limiter*>(limiter)->Process(reinterpret_cast<int16_t*>(stream),
                                            static_cast<size_t>(bytes) / (2 * kOutputChannels),
                                            kOutputChannels);
}

struct ClipFormat {
    int sampleRate = 0;
    int channels = 0;
    float length = 0;
};

// The clip's file and its format: `<name>.wav`, or else `<name>.ogg` (the browser's build packs
// its sounds as Ogg Vorbis, a tenth of the bytes to download). `path` comes in as the WAV's and
// leaves as the file that was read.
std::optional<ClipFormat> ReadFormat(std::string* path, std::string* why) {
    if (auto wav = WavHeader::Read(*path, why))
        return ClipFormat{wav->sampleRate, wav->channels, wav->Length()};
    if (*why != "missing") return std::nullopt;
    std::string ogg = path->substr(0, path->size() - 4) + ".ogg";
    std::string oggWhy;
    auto header = OggHeader::Read(ogg, &oggWhy);
    // With neither file, the message names the WAV the desktop looks for.
    if (!header && oggWhy == "missing") return std::nullopt;
    *path = std::move(ogg);
    *why = std::move(oggWhy);
    if (!header) return std::nullopt;
    return ClipFormat{header->sampleRate, header->channels, header->Length()};
}

// The length of a chunk the mixer holds, in its output format.
float DecodedSeconds(const Mix_Chunk& chunk) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0) return 0;
    const double frameBytes = double(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    return float(double(chunk.alen) / frameBytes / rate);
}

}  // namespace

void MixerAudioDevice::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

MixerAudioDevice::MixerAudioDevice(std::string folder) : folder(std::move(folder)) {
    if (mixerTaken) {
        Log::Warning("audio: another mixer device is open; this one stays silent");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no sound device, running silent (") + SDL_GetError() +
                     ")");
        return;
    }
    audioStarted = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        Log::Warning(std::string("audio: cannot open the mixer, running silent (") +
                     Mix_GetError() + ")");
        return;
    }
    Mix_AllocateChannels(kMixChannels);
    Mix_ReserveChannels(kStreamChannels);
    channels.resize(Mix_AllocateChannels(-1));
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &outChannels);
    // Sounds that add up must not clip: the clips load with headroom and the limiter on the
    // mixed buffer restores their level. Only for the 16-bit stereo mix asked for.
    if (format == AUDIO_S16SYS && outChannels == kOutputChannels) {
        limiter = std::make_unique<Limiter>(rate);
        Mix_SetPostMix(LimitMix, limiter.get());
    } else {
        Log::Warning("audio: the mixer opened in another format; mixing without a limiter");
    }
    open = true;
    mixerTaken = true;
}

MixerAudioDevice::~MixerAudioDevice() {
    if (open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        clips.clear();
        Mix_CloseAudio();
        mixerTaken = false;
    }
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioDevice::PlayingChannels() const {
    return open ? Mix_Playing(-1) : 0;
}

std::shared_ptr<AudioClip> MixerAudioDevice::LoadClip(const std::string& name) {
    auto it = clips.find(name);
    if (it != clips.end()) return it->second.clip;
    LoadedClip entry;
    std::string why = "no name";
    std::string path = ClipPath(folder, name);
    auto header = name.empty() ? std::nullopt : ReadFormat(&path, &why);
    if (header && open) {
        entry.chunk.reset(Mix_LoadWAV(path.c_str()));
        if (!entry.chunk) {
            why = Mix_GetError();
            header.reset();
        } else if (limiter) {
            Limiter::Attenuate(reinterpret_cast<int16_t*>(entry.chunk->abuf),
                               entry.chunk->alen / sizeof(int16_t));
        }
    }
    if (header) {
        entry.clip = std::make_shared<AudioClip>();
        entry.clip->name = name;
        entry.clip->sampleRate = header->sampleRate;
        entry.clip->channels = header->channels;
        entry.clip->length = header->length;
        // What plays is what the mixer decoded: a compressed file's pages could promise more.
        if (entry.chunk) entry.clip->length = DecodedSeconds(*entry.chunk);
        entry.clip->handle = entry.chunk.get();
    } else {
        Log::Info("audio: no clip '" + name + "' (" + path + ": " + why + ")");
    }
    return clips.emplace(name, std::move(entry)).first->second.clip;
}

int MixerAudioDevice::CreateVoice() {
    voices[nextVoice];
    return nextVoice++;
}

MixerAudioDevice::Voice* MixerAudioDevice::Find(int voice, const char* call) {
    auto it = voices.find(voice);
    if (it != voices.end()) return &it->second;
    Log::Warning(std::string("audio: ") + call + " on unknown voice " + std::to_string(voice));
    return nullptr;
}

Mix_Chunk* MixerAudioDevice::ChunkOf(const AudioClip& clip, const char* call) {
    // A clip is played through the chunk this device loaded for its name; one that came from
    // another device (or outlived one) would point at memory we do not own.
    auto it = clips.find(clip.name);
    if (it != clips.end() && it->second.clip && it->second.chunk.get() == clip.handle)
        return it->second.chunk.get();
    Log::Warning(std::string("audio: ") + call + " with clip '" + clip.name +
                 "' that this device did not load");
    return nullptr;
}

bool MixerAudioDevice::OwnsSound(int voice, int channel) const {
    return channels[channel].voice == voice && Mix_Playing(channel);
}

void MixerAudioDevice::ApplyVolume(int channel, float volume) const {
    Mix_Volume(channel, int(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)));
}

void MixerAudioDevice::ApplyOneShotVolume(int channel, float voiceVolume) const {
    const Channel& c = channels[channel];
    ApplyVolume(channel, c.reference > 0 ? c.volume * voiceVolume / c.reference : c.volume);
}

void MixerAudioDevice::PlayOneShot(int voice, const AudioClip& clip, float volume) {
    Voice* v = Find(voice, "PlayOneShot");
    if (!v || !open) return;
    Mix_Chunk* chunk = ChunkOf(clip, "PlayOneShot");
    if (!chunk) return;
    // We pick the channel ourselves rather than let the mixer do it, so that its volume is set
    // before the first sample is mixed.
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch) {
        if (Mix_Playing(ch)) continue;
        channels[ch] = {voice, ClampVolume(volume), v->volume};
        ApplyVolume(ch, channels[ch].volume);
        if (Mix_PlayChannel(ch, chunk, 0) < 0)
            Log::Warning(std::string("audio: cannot play '") + clip.name + "': " + Mix_GetError());
        return;
    }
    // Every channel busy: this one-shot is dropped rather than cutting one that sounds.
    if (!warnedChannelsFull) {
        warnedChannelsFull = true;
        Log::Warning("audio: all " + std::to_string(channels.size() - kStreamChannels) +
                     " one-shot channels busy, dropping one-shots");
    }
}

int MixerAudioDevice::TakeStreamChannel(int voice) {
    Voice& v = voices[voice];
    if (v.streamChannel >= 0) return v.streamChannel;
    int found = -1;
    for (int ch = 0; ch < kStreamChannels && found < 0; ++ch)
        if (channels[ch].voice == 0) found = ch;
    // All held: take one whose stream has ended (music that played once, or a stopped voice).
    for (int ch = 0; ch < kStreamChannels && found < 0; ++ch) {
        if (Mix_Playing(ch)) continue;
        auto holder = voices.find(channels[ch].voice);
        if (holder != voices.end()) holder->second.streamChannel = -1;
        found = ch;
    }
    if (found < 0) {
        Log::Warning("audio: all " + std::to_string(kStreamChannels) +
                     " stream channels busy, voice " + std::to_string(voice) + " stays quiet");
        return -1;
    }
    channels[found] = {voice, 1, 0};
    v.streamChannel = found;
    return found;
}

void MixerAudioDevice::PlayLoop(int voice, const AudioClip& clip, float volume, bool loop) {
    Voice* v = Find(voice, "PlayLoop");
    if (!v) return;
    Mix_Chunk* chunk = open ? ChunkOf(clip, "PlayLoop") : nullptr;
    if (open && !chunk) return;
    SetVolume(voice, volume);
    if (!open) return;
    const int ch = TakeStreamChannel(voice);
    if (ch < 0) return;
    // Halting first also clears a pause left on the channel.
    Mix_HaltChannel(ch);
    ApplyVolume(ch, v->volume);
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0)
        Log::Warning(std::string("audio: cannot play '") + clip.name + "': " + Mix_GetError());
}

void MixerAudioDevice::Stop(int voice) {
    Voice* v = Find(voice, "Stop");
    if (!v || !open) return;
    if (v->streamChannel >= 0) Mix_HaltChannel(v->streamChannel);
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch)
        if (OwnsSound(voice, ch)) Mix_HaltChannel(ch);
}

void MixerAudioDevice::Pause(int voice) {
    Voice* v = Find(voice, "Pause");
    if (!v || !open) return;
    if (v->streamChannel >= 0 && Mix_Playing(v->streamChannel)) Mix_Pause(v->streamChannel);
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch)
        if (OwnsSound(voice, ch)) Mix_Pause(ch);
}

void MixerAudioDevice::Resume(int voice) {
    Voice* v = Find(voice, "Resume");
    if (!v || !open) return;
    if (v->streamChannel >= 0 && Mix_Paused(v->streamChannel)) Mix_Resume(v->streamChannel);
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch)
        if (OwnsSound(voice, ch) && Mix_Paused(ch)) Mix_Resume(ch);
}

void MixerAudioDevice::SetVolume(int voice, float volume) {
    Voice* v = Find(voice, "SetVolume");
    if (!v) return;
    v->volume = ClampVolume(volume);
    if (!open) return;
    if (v->streamChannel >= 0) ApplyVolume(v->streamChannel, v->volume);
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch)
        if (OwnsSound(voice, ch)) ApplyOneShotVolume(ch, v->volume);
}

bool MixerAudioDevice::IsPlaying(int voice) const {
    auto it = voices.find(voice);
    if (it == voices.end() || !open) return false;
    const int stream = it->second.streamChannel;
    if (stream >= 0 && Mix_Playing(stream) && !Mix_Paused(stream)) return true;
    for (int ch = kStreamChannels; ch < int(channels.size()); ++ch)
        if (OwnsSound(voice, ch) && !Mix_Paused(ch)) return true;
    return false;
}

void MixerAudioDevice::ReleaseVoice(int voice) {
    Voice* v = Find(voice, "ReleaseVoice");
    if (!v) return;
    if (open) {
        Stop(voice);
        for (Channel& c : channels)
            if (c.voice == voice) c = {};
    }
    voices.erase(voice);
}

}  // namespace engine
