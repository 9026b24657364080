#include "SoundManager.h"

#include "AudioTweens.h"
#include "Data.h"
#include "Tweens.h"

using namespace engine;

std::shared_ptr<AudioClip> SoundManager::Load(const std::string& clipName) {
    return AudioSource::LoadClip(std::string(Data::path_sound) + clipName);
}

void SoundManager::Awake() {
    activeEffectLoop = gameObject->AddComponent<AudioSource>();
    activeEffect = gameObject->AddComponent<AudioSource>();
    activeBGM = gameObject->AddComponent<AudioSource>();
}

void SoundManager::PlayEffect(const std::string& effect, float) {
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
    if (activeBGM->clip->name == std::string(Data::path_sound) + music) return;
    Tweens::Kill(activeBGM);
    AudioTweens::Fade(activeBGM, 0, 0.1f).SetEase(Ease::Linear).SetUpdate(true).OnComplete([this, music, isLoop] {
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

void SoundManager::SetEffectVolume() { activeEffect->SetVolume(Data::VolumeEffect()); }
void SoundManager::SetBgmVolume() { activeBGM->SetVolume(Data::VolumeMusic()); }
