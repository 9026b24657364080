#include "ProgressUi.h"

#include "CommonUI.h"
#include "GameData.h"
#include "PlayManager.h"
#include "SoundManager.h"

namespace ProgressUi {

void Toast(const std::string& text, float time) {
    PlayManager* pm = PlayManager::Instance();
    if (CommonUI* ui = pm ? pm->commonUI.Get() : nullptr) ui->SetToast(text, time);
}

void Effect(std::string_view clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}

bool LoggedIn() {
    return !GameData::username().empty();
}

}  // namespace ProgressUi
