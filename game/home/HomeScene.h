#pragma once
// The home scene "2_Home": the player's info, the logo and best score, the Play button, the four
// panel buttons, the settings sheet, the start panel and the four panels.
namespace HomeScene {
void Register();
}
