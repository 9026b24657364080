#include "frame/SoundManager.h"

#include <unordered_map>

#include "audio/AudioTweens.h"
#include "frame/Data.h"
#include "tween/Tweens.h"

using namespace engine;

namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

std::shared_ptr<AudioClip> SoundManager::Load(std::string_view clipName) {
    // Sounds play all the time; looking the clip up by name must not build a path each time.
    static std::unordered_map<std::string, std::shared_ptr<AudioClip>, NameHash, std::equal_to<>>
        clips;
    static unsigned loadedFrom = 0;
    if (AudioSource::DeviceGeneration() != loadedFrom) {
        clips.clear();  // a new device (a new run in tests) has its own clips
        loadedFrom = AudioSource::DeviceGeneration();
    }
    auto it = clips.find(clipName);
    if (it != clips.end()) return it->second;
    auto clip = AudioSource::LoadClip(std::string(Data::path_sound) + std::string(clipName));
    clips.emplace(std::string(clipName), clip);
    return clip;
}

void SoundManager::Awake() {
    activeEffectLoop = gameObject->AddComponent<AudioSource>();
    activeEffect = gameObject->AddComponent<AudioSource>();
    activeBGM = gameObject->AddComponent<AudioSource>();
}

void SoundManager::PlayEffect(std::string_view effect, float) {
    activeEffect->SetVolume(Data::VolumeEffect());
    activeEffect->loop = false;
    activeEffect->playOnAwake = false;
    activeEffect->PlayOneShot(Load(effect));
}

void SoundManager::PlayEffectLoop(const std::string& soundName, float volume) {
    activeEffectLoop->SetVolume(volume);
    activeEffectLoop->loop = true;
    activeEffectLoop->clip = Load(soundName);
    activeEffectLoop->Play();
}

void SoundManager::StopEffectLoop() {
    if (activeEffectLoop) activeEffectLoop->Stop();
}

void SoundManager::PlayBGM(const std::string& music, bool isLoop) {
    if (!activeBGM->clip) {
        activeBGM->loop = isLoop;
        // Full volume is the player's music volume: a muted bar keeps a new track silent.
        activeBGM->SetVolume(Data::VolumeMusic());
        activeBGM->clip = Load(music);
        activeBGM->Play();
        return;
    }
    if (activeBGM->clip->name == std::string(Data::path_sound) + music) {
        // The same track carries on, but one a game over left paused at volume 0 must not stay
        // silent through the next game: it plays on at the player's music volume.
        if (!activeBGM->isPlaying()) {
            Tweens::Kill(activeBGM);
            activeBGM->UnPause();
            if (!activeBGM->isPlaying()) activeBGM->Play();
            activeBGM->SetVolume(Data::VolumeMusic());
        }
        return;
    }
    Tweens::Kill(activeBGM);
    AudioTweens::Fade(activeBGM, 0, 0.1f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([this, music, isLoop] {
            activeBGM->Stop();
            activeBGM->clip = nullptr;
            PlayBGM(music, isLoop);
        });
}

void SoundManager::PauseBGM() {
    if (!activeBGM->clip) return;
    Tweens::Kill(activeBGM);
    AudioTweens::Fade(activeBGM, 0, 0.1f).SetEase(Ease::Linear).SetUpdate(true);
    activeBGM->Pause();
}

void SoundManager::ResumeBGM() {
    if (!activeBGM->clip) return;
    activeBGM->UnPause();
    Tweens::Kill(activeBGM);
    AudioTweens::Fade(activeBGM, Data::VolumeMusic(), 0.1f).SetEase(Ease::Linear).SetUpdate(true);
}

void SoundManager::SetEffectVolume() {
    activeEffect->SetVolume(Data::VolumeEffect());
}
void SoundManager::SetBgmVolume() {
    activeBGM->SetVolume(Data::VolumeMusic());
}
