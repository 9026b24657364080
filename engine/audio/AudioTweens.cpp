/*
 * Fades a source's volume with a tween: one callback records the starting volume, the other sets
 * the blend; from 0.8 to 0.2, e = 0.5 gives 0.5.
 */
#include "audio/AudioTweens.h"

#include "audio/AudioSource.h"
#include "tween/TweenManager.h"

namespace engine {

Tween& AudioTweens::Fade(AudioSource* source, float volume, float duration) {
    return TweenManager::Instance()->Create(
        source, source, duration, 1,
        [](Tween& t) { t.from[0] = static_cast<AudioSource*>(t.subject)->volume(); },
        [](Tween& t, float e) {
            static_cast<AudioSource*>(t.subject)->SetVolume(t.from[0] + (t.to[0] - t.from[0]) * e);
        },
        &volume);
}

}  // namespace engine
