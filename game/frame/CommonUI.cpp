#include "CommonUI.h"

#include "GameObject.h"

std::vector<std::string>& CommonUI::ToastLog() {
    static std::vector<std::string> log;
    return log;
}

void CommonUI::SetToast(const std::string& info, float) { ToastLog().push_back(info); }

void CommonUI::SetTouch(bool value) {
    if (eventSystem) eventSystem->SetActive(value);
}
