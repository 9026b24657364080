#pragma once
// Fixed names of the game (scenes, the sound folder, links) and the two stored volumes.
#include <string>

class Data {
public:
    static constexpr const char* path_sound = "Sounds/";
    static constexpr const char* scene_splash = "0_Splash";
    static constexpr const char* scene_title = "1_Title";
    static constexpr const char* scene_home = "2_Home";
    static constexpr const char* scene_play = "3_Play";
    static constexpr const char* scene_result = "4_Result";
    static std::string url_app();
    static std::string url_othergame();
    static std::string url_facebook();

    static float VolumeEffect();
    static void VolumeEffect(float value);
    static float VolumeMusic();
    static void VolumeMusic(float value);
};
