#include "FrameScenes.h"

#include "BackKeyExit.h"
#include "Camera.h"
#include "CtrSplash.h"
#include "CtrTitle.h"
#include "Data.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "PlayManager.h"
#include "SceneManager.h"
#include "SceneMusic.h"
#include "SoundList.h"
#include "UiBuild.h"
#include "Utility.h"

using namespace engine;
using UiBuild::Place;

namespace {
const Color kInk{0.11f, 0.09f, 0.20f, 1};

void Camera2D(Scene& s) {
    GameObject* cam = s.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.localPosition = {0, 0, -10};
    Camera* c = cam->AddComponent<Camera>();
    c->orthographicSize = 6.4f;
    c->backgroundColor = kInk;
}

void BuildSplash(Scene& s) {
    Camera2D(s);
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    GameObject* logo = UiBuild::Node(s, canvas, "logo", {{0.5f, 0.5f}, {0, 120}, {520, 520}});
    GameObject* ctr = s.CreateGameObject("CtrSplash");
    CtrSplash* splash = ctr->AddComponent<CtrSplash>();
    splash->logo = UiBuild::AddImage(logo, GameArt::Icon("logo"), {1, 1, 1, 1});
}

// The title: the logo over a spinner while the login check runs.
void BuildTitle(Scene& s) {
    Camera2D(s);
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    GameObject* logo = UiBuild::Node(s, canvas, "logo", {{0.5f, 0.5f}, {0, 220}, {520, 520}});
    UiBuild::AddImage(logo, GameArt::Icon("logo"), {1, 1, 1, 1});
    UiBuild::AddText(s, canvas, "Title", "BRICKS", 110, {1, 1, 1, 1},
                     {{0.5f, 0.5f}, {0, -140}, {1000, 160}});
    LoadingAnim* anim =
        FrameTemplates::AddLoading(s, canvas, "loadingAnim", {{0.5f, 0}, {0, 320}, {150, 150}}, 0);
    GameObject* ctr = s.CreateGameObject("CtrTitle");
    ctr->AddComponent<CtrTitle>()->loadingAnim = anim;
}

// One big button on a plain screen, for the screens still to be built.
void BuildPlain(Scene& s, const char* title, const char* button, const char* target) {
    Camera2D(s);
    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    UiBuild::AddText(s, canvas, "Title", title, 110, {1, 1, 1, 1},
                     {{0.5f, 0.5f}, {0, 320}, {1000, 160}});
    std::string next = target;
    UiBuild::AddButton(s, canvas, std::string("btn") + button,
                       {{0.5f, 0.5f}, {0, -120}, {560, 170}}, {0.25f, 0.7f, 0.45f, 1},
                       next == Data::scene_home ? "home" : "play", button, [next] {
                           if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(next);
                       });
}
}  // namespace

void FrameScenes::Register() {
    SceneManager::Register(Data::scene_splash, BuildSplash);
    SceneManager::Register(Data::scene_title, BuildTitle);
    SceneManager::Register(Data::scene_home, [](Scene& s) {
        BuildPlain(s, "BRICKS", "Play", Data::scene_play);
        s.CreateGameObject("Music")->AddComponent<SceneMusic>()->clip = SoundList::sound_home_bgm;
        s.CreateGameObject("BackKey")->AddComponent<BackKeyExit>();
    });
    SceneManager::Register(Data::scene_result, [](Scene& s) {
        BuildPlain(s, "GAME OVER", "Home", Data::scene_home);
        // What the game just played reached, until the result screen proper shows more.
        PlayManager* pm = PlayManager::Instance();
        GameObject* canvas = s.Find("Canvas");
        if (!pm || !canvas) return;
        UiBuild::AddText(s, canvas, "textScore", Utility::ChangeThousandsSeparator(pm->score), 96,
                         {1, 1, 1, 1}, {{0.5f, 0.5f}, {0, 150}, {1000, 130}});
        UiBuild::AddText(s, canvas, "textTurn", "Turn " + std::to_string(pm->turn), 48,
                         {0.72f, 0.68f, 0.86f, 1}, {{0.5f, 0.5f}, {0, 60}, {1000, 70}});
    });
}
