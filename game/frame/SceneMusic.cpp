#include "SceneMusic.h"

#include "SoundManager.h"

void SceneMusic::Start() {
    if (clip.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(clip, true);
}
