#pragma once
// The one service that makes sound: one-shot effects that mix, one looping effect, and music.
#include <string>
#include <string_view>

#include "audio/AudioSource.h"
#include "frame/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
public:
    engine::AudioSource* activeEffectLoop = nullptr;
    engine::AudioSource* activeEffect = nullptr;
    engine::AudioSource* activeBGM = nullptr;

    void Awake() override;
    // Effects play at the stored effect volume; `volume` does not change their loudness.
    void PlayEffect(std::string_view effect, float volume = 1);
    void PlayEffectLoop(const std::string& soundName, float volume);
    void StopEffectLoop();
    void PlayBGM(const std::string& music, bool isLoop);
    void PauseBGM();
    void ResumeBGM();
    void SetEffectVolume();
    void SetBgmVolume();

    // The clip "Sounds/<clipName>", loaded once and kept; nullptr when there is none.
    static std::shared_ptr<engine::AudioClip> Load(std::string_view clipName);
};
