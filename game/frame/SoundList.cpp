#include "SoundList.h"

#include "GameData.h"
#include "Random.h"

namespace {
std::string Variant(const char* base, int count) { return base + std::to_string(engine::Random::Range(0, count)); }
}  // namespace

std::string SoundList::sound_play_bgm() { return "sound_play_bgm" + std::to_string(GameData::BgmCount()); }
std::string SoundList::sound_play_sfx_block1_destory() { return Variant("sound_play_sfx_block1_destory", 3); }
std::string SoundList::sound_play_sfx_block2_destory() { return Variant("sound_play_sfx_block2_destory", 3); }
std::string SoundList::sound_play_sfx_block3_destory() { return Variant("sound_play_sfx_block3_destory", 3); }
std::string SoundList::sound_play_sfx_block4_destory() { return Variant("sound_play_sfx_block4_destory", 3); }
std::string SoundList::sound_play_sfx_block5_destory() { return Variant("sound_play_sfx_block5_destory", 3); }
std::string SoundList::sound_play_sfx_block6_dsstory() { return Variant("sound_play_sfx_block5_destory", 3); }
std::string SoundList::sound_gameover_sfx_cameraflash() { return Variant("sound_gameover_sfx_cameraflash", 5); }
