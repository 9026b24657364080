/*
 * Builds the splash and title scenes from code. Each builder makes a camera, a canvas and its
 * pictures, then puts a controller on an object of its own and hands it the parts it works with.
 * Register ties the builders to their scene names, so it has to run before either scene is asked
 * for by name.
 */
#include "frame/FrameScenes.h"

#include "core/SceneManager.h"
#include "frame/CtrSplash.h"
#include "frame/CtrTitle.h"
#include "frame/Data.h"
#include "frame/FrameTemplates.h"
#include "frame/GameArt.h"
#include "frame/Palette.h"
#include "frame/UiBuild.h"

using namespace engine;

namespace {
void BuildSplash(Scene& s) {
    UiBuild::MakeCamera(s, Palette::kInk);
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    GameObject* logo = UiBuild::Node(s, canvas, "logo", {{0.5f, 0.5f}, {0, 120}, {520, 520}});
    GameObject* ctr = s.CreateGameObject("CtrSplash");
    CtrSplash* splash = ctr->AddComponent<CtrSplash>();
    splash->logo = UiBuild::AddImage(logo, GameArt::Icon("logo"), {1, 1, 1, 1});
}

// The title: the logo over a spinner while the login check runs.
void BuildTitle(Scene& s) {
    UiBuild::MakeCamera(s, Palette::kInk);
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    // The logo sits 100 higher than on the splash to make room for the words: it reaches down to y
    // -40 and the text box starts at -60.
    GameObject* logo = UiBuild::Node(s, canvas, "logo", {{0.5f, 0.5f}, {0, 220}, {520, 520}});
    UiBuild::AddImage(logo, GameArt::Icon("logo"), {1, 1, 1, 1});
    UiBuild::AddText(s, canvas, "Title", "BRICKS", 110, {1, 1, 1, 1},
                     {{0.5f, 0.5f}, {0, -140}, {1000, 160}});
    // A dim of 0 leaves out the dark layer, so this spinner takes no presses.
    LoadingAnim* anim =
        FrameTemplates::AddLoading(s, canvas, "loadingAnim", {{0.5f, 0}, {0, 320}, {150, 150}}, 0);
    GameObject* ctr = s.CreateGameObject("CtrTitle");
    ctr->AddComponent<CtrTitle>()->loadingAnim = anim;
}

}  // namespace

void FrameScenes::Register() {
    SceneManager::Register(Data::scene_splash, BuildSplash);
    SceneManager::Register(Data::scene_title, BuildTitle);
}
