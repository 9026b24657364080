/*
 * Takes the links from the game settings and keeps the two volumes in the preferences, each under
 * its own key. A volume not stored yet reads as 1, and reads and writes both pass
 * GameData::kVolume.
 */
#include "frame/Data.h"

#include "frame/GameData.h"
#include "frame/GameSettings.h"
#include "store/PlayerPrefs.h"

using engine::PlayerPrefs;

std::string Data::url_app() {
    return GameSettings::Get().storeUrl;
}
std::string Data::url_othergame() {
    return GameSettings::Get().otherGamesUrl;
}
std::string Data::url_facebook() {
    return GameSettings::Get().socialUrl;
}

float Data::VolumeEffect() {
    return PlayerPrefs::GetFloat("VolumeEffect", 1.f, GameData::kVolume);
}
void Data::VolumeEffect(float value) {
    PlayerPrefs::SetFloat("VolumeEffect", value, GameData::kVolume);
}
float Data::VolumeMusic() {
    return PlayerPrefs::GetFloat("VolumeMusic", 1.f, GameData::kVolume);
}
void Data::VolumeMusic(float value) {
    PlayerPrefs::SetFloat("VolumeMusic", value, GameData::kVolume);
}
