#pragma once
// The scenes of the game frame: the splash "0_Splash" and the title "1_Title".
namespace FrameScenes {
void Register();
}
