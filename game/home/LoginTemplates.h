#pragma once
// The account popup ("Popup/Popup_InputName") and the nickname panel ("Popup/Panel_NickName"),
// registered as resources with the home scene.
#include "core/Template.h"

namespace LoginTemplates {

const engine::Template* PopupInputName();
const engine::Template* PanelNickName();
void Register();

}  // namespace LoginTemplates
