#pragma once
// Every sound the game asks for, by its exact file name, with the recipe that makes it and how loud
// it may be. Music sits well under the effects so that effects always read over it.
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

namespace soundgen {

enum class SoundKind {
    Effect,  // a one-shot: trimmed, faded at both ends
    Loop,    // repeats seamlessly: its length is its period, its ends are left alone
};

struct SoundRecipe {
    std::string name;
    SoundKind kind;
    float peak;  // the level the finished sound is fitted to, of full scale
    std::function<Signal()> make;
    // When set, the sound is fitted to this average level instead, with `peak` as its ceiling:
    // tracks of different density then play equally loud.
    float rms = 0;
};

std::vector<SoundRecipe> EffectRecipes();
std::vector<SoundRecipe> MusicRecipes();
// Both lists; names are unique.
std::vector<SoundRecipe> AllSounds();

// The finishing every sound gets: trimming, fades and fitting to its peak.
Signal Finish(const SoundRecipe& recipe, Signal sound);

}  // namespace soundgen
