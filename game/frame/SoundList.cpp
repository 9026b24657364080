/*
 * Builds the names of clips that come in numbered variants. Names fills a fixed array from a base
 * name and Pick returns one entry at random. The arrays are function-local statics, made on the
 * first call, so the references handed out stay valid afterwards; the play track's name is built
 * anew on each call.
 */
#include "frame/SoundList.h"

#include <array>

#include "core/Random.h"
#include "frame/GameData.h"

namespace {
// The variant names are made once; each read picks one of them at random.
template <size_t N>
std::array<std::string, N> Names(const char* base) {
    std::array<std::string, N> n;
    // Numbering starts at 0, so N = 3 gives names ending in 0, 1 and 2.
    for (size_t i = 0; i < N; ++i) n[i] = base + std::to_string(i);
    return n;
}
template <size_t N>
const std::string& Pick(const std::array<std::string, N>& names) {
    // The upper bound has to be exclusive: an index of N would read past the array.
    return names[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(N)))];
}
}  // namespace

std::string SoundList::sound_play_bgm() {
    return "sound_play_bgm" + std::to_string(GameData::BgmCount());
}
const std::string& SoundList::sound_play_sfx_block1_destory() {
    static const auto names = Names<3>("sound_play_sfx_block1_destory");
    return Pick(names);
}
const std::string& SoundList::sound_play_sfx_block2_destory() {
    static const auto names = Names<3>("sound_play_sfx_block2_destory");
    return Pick(names);
}
const std::string& SoundList::sound_play_sfx_block3_destory() {
    static const auto names = Names<3>("sound_play_sfx_block3_destory");
    return Pick(names);
}
const std::string& SoundList::sound_play_sfx_block4_destory() {
    static const auto names = Names<3>("sound_play_sfx_block4_destory");
    return Pick(names);
}
const std::string& SoundList::sound_play_sfx_block5_destory() {
    static const auto names = Names<3>("sound_play_sfx_block5_destory");
    return Pick(names);
}
const std::string& SoundList::sound_play_sfx_block6_dsstory() {
    static const auto names = Names<3>("sound_play_sfx_block5_destory");
    return Pick(names);
}
const std::string& SoundList::sound_gameover_sfx_cameraflash() {
    static const auto names = Names<5>("sound_gameover_sfx_cameraflash");
    return Pick(names);
}
