#pragma once
// Volume fades of audio sources, on top of the tween manager.
#include "tween/Tween.h"

namespace engine {

class AudioSource;

class AudioTweens {
public:
    static Tween& Fade(AudioSource* source, float volume, float duration);
};

}  // namespace engine
