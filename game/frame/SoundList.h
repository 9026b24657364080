#pragma once
// The names of every sound clip. A clip sits under "Sounds/" with exactly its field's name; the
// functions build the names of clips with random variants.
#include <string>

struct SoundList {
#define CLIP(name) static constexpr const char* name = #name;
    CLIP(ball_bounce)
    CLIP(sound_common_btn_in)
    CLIP(sound_common_btn_close)
    CLIP(sound_common_btn_sub)
    CLIP(sound_home_bgm)
    CLIP(sound_play_sfx_in)
    CLIP(sound_play_sfx_ball)
    CLIP(sound_play_sfx_ball_launch)
    CLIP(sound_play_sfx_addball)
    CLIP(sound_play_sfx_block_down)
    CLIP(sound_play_sfx_ball_comback)
    CLIP(sound_play_sfx_ball_comback_last)
    CLIP(sound_common_sfx_swipe)
    CLIP(sound_skin_btn_equip)
    CLIP(sound_result_sfx_levelup)
    CLIP(sound_common_sfx_coin)
    CLIP(sound_common_sfx_gem)
    CLIP(sound_common_sfx_error)
    CLIP(sound_common_sfx_get_skinmp3)
    CLIP(sound_play_sfx_lucky)
    CLIP(sound_play_sfx_allclearbonus0)
    CLIP(sound_play_sfx_allclearbonus1)
    CLIP(sound_play_sfx_allclearbonus2)
    CLIP(sound_play_common_sfx_ballcollect)
    CLIP(sound_play_sfx_block_destroy_big)
    CLIP(sound_home_btn_start)
    CLIP(sound_play_sfx_pause)
    CLIP(sound_play_sfx_resume)
    CLIP(sound_continue_sfx_default)
    CLIP(sound_gameover_sfx_newhighscore)
    CLIP(sound_gameover_sfx_default)
    CLIP(sound_play_sfx_revival)
    CLIP(sound_result_sfx_score)
    CLIP(sound_rocket_sfx_cool)
    CLIP(sound_rocket_sfx_ready)
    CLIP(sound_rocket_sfx_launch)
#undef CLIP

    // The chosen play track: "sound_play_bgm" and BgmCount.
    static std::string sound_play_bgm();
    // Each destroy level has three variants, drawn at random on every read.
    static const std::string& sound_play_sfx_block1_destory();
    static const std::string& sound_play_sfx_block2_destory();
    static const std::string& sound_play_sfx_block3_destory();
    static const std::string& sound_play_sfx_block4_destory();
    static const std::string& sound_play_sfx_block5_destory();
    // The sixth level plays the fifth level's clips.
    static const std::string& sound_play_sfx_block6_dsstory();
    static const std::string& sound_gameover_sfx_cameraflash();
};
