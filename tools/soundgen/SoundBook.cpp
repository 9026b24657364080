/*
 * Joins the effect and music recipes into one list and finishes rendered sounds. Effects lose
 * their offset before being trimmed and faded; loops are only scaled, which keeps their length and
 * seam intact.
 */
#include "SoundBook.h"

#include "Filter.h"

namespace soundgen {

std::vector<SoundRecipe> AllSounds() {
    std::vector<SoundRecipe> all = EffectRecipes();
    for (SoundRecipe& r : MusicRecipes()) all.push_back(std::move(r));
    return all;
}

Signal Finish(const SoundRecipe& recipe, Signal sound) {
    if (recipe.kind == SoundKind::Effect) {
        // Phase-modulated notes can carry a little offset; it would thump at the fades.
        Filter offset(Filter::Mode::Highpass, 0.5f);
        offset.SetCutoff(20);
        for (size_t i = 0; i < sound.Size(); ++i) sound[i] = offset.Process(sound[i]);
        sound.TrimTail();
        sound.FadeIn(0.002);
        sound.FadeOut(0.008);
    }
    if (recipe.rms > 0 && sound.Rms() > 0) sound.Scale(recipe.rms / sound.Rms());
    // Measures the peak after the rms scaling, so the ceiling wins over the average level.
    if (recipe.rms <= 0 || sound.Peak() > recipe.peak) sound.NormalizePeak(recipe.peak);
    return sound;
}

}  // namespace soundgen
