#pragma once
// The templates of the game frame, registered as resources ("CommonUI", "Popup/Popup_Exit"), and
// builders for the frame's widgets that other screens lay out: the volume bar, the pressable
// button and the loading indicator.
#include <functional>
#include <string>

#include "core/Template.h"
#include "frame/AudioBar.h"
#include "frame/ButtonBase.h"
#include "frame/LoadingAnim.h"
#include "frame/UiBuild.h"

namespace FrameTemplates {

// Registers the templates with engine::Resources; safe to call more than once.
void Register();

const engine::Template* CommonUI();
const engine::Template* PopupExit();

// A volume bar of `type` at `place`: a slider with its fill and handle, the sound or music icon to
// its left and the muted mark on the icon. Its AudioBar wakes when the enclosing build ends (at
// once outside a build), so it shows the stored volume from the start.
AudioBar* AddAudioBar(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                      UiBuild::Place place, SliderType type);
// A rounded ButtonBase with an optional icon and label, as UiBuild::AddButton lays them out.
ButtonBase* AddButtonBase(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                          UiBuild::Place place, engine::Color color, const std::string& icon,
                          const std::string& label, std::function<void()> onClick);
// A loading indicator filling `parent`: the object `name` holds the LoadingAnim, its child
// "canvasGroupLoading" the group (hidden until shown, darkening the screen by `dimAlpha` and then
// taking the pointer) and that one's child "loading" the spinner at `spinner`.
LoadingAnim* AddLoading(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                        UiBuild::Place spinner, float dimAlpha);

}  // namespace FrameTemplates
