/*
 * Hands the scene's clip name to SoundManager as looping music.
 */
#include "frame/SceneMusic.h"

#include "frame/SoundManager.h"

void SceneMusic::Start() {
    if (clip.empty()) return;
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(clip, true);
}
