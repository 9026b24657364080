/*
 * Translates flags to and from PlayerPrefs integers, with 0 as the fallback on reading.
 */
#include "frame/BoolPrefs.h"

#include "store/PlayerPrefs.h"

void BoolPrefs::SetBool(const std::string& key, bool state) {
    engine::PlayerPrefs::SetInt(key, state ? 1 : 0);
}
bool BoolPrefs::GetBool(const std::string& key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}
