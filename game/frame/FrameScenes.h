#pragma once
// The scenes of the game frame: the splash "0_Splash" and the title "1_Title", and until their
// own screens exist, a plain home "2_Home" and result "4_Result".
namespace FrameScenes {
void Register();
}
