/*
 * Lays out the result scene in code and wires it to its controller. Register hands Build to the
 * SceneManager, and Build makes the camera, the CtrResult component and the canvas, then adds the
 * widgets from the title down to the buttons. Widgets the controller works with are stored in its
 * fields as they are made, so it can fill in the starting texts and show the parts that begin
 * hidden. The player's icon and name are read from GameData during the build instead. Creation
 * order matters, since later siblings draw over earlier ones.
 */
#include "ResultScene.h"

#include "CtrResult.h"
#include "Data.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "GameData.h"
#include "Palette.h"
#include "ProfileIcons.h"
#include "ProgressArt.h"
#include "SceneManager.h"
#include "Slider.h"
#include "Tweens.h"
#include "UiBuild.h"

using namespace engine;
using UiBuild::Place;

using namespace Palette;

namespace {

// The level medal with the figure in it, the experience bar beside it and the caption above.
void BuildLevel(Scene& s, GameObject* canvas, CtrResult* r) {
    GameObject* row = UiBuild::Node(s, canvas, "Level", {{0.5f, 0.5f}, {0, -210}, {900, 170}});
    // The level-up burst behind the medal: turning light.
    GameObject* burst =
        UiBuild::Node(s, row, "levelUpBurst", {{0, 0.5f}, {85, 0}, {420, 420}});
    ui::Image* rays = UiBuild::AddPicture(s, burst, "Rays", ProgressArt::Rays(),
                                          {{0.5f, 0.5f}, {0, 0}, {420, 420}}, {0.7f, 0.55f, 1, 0.6f});
    // A whole turn at an even pace ends where it began, so the endless loop shows no jump or
    // pause.
    Tweens::RotateBy(rays->gameObject, 360, 8).SetEase(Ease::Linear).SetLoops(-1);
    // Hiding the parent hides the rays with it, so the controller needs only this one node to show
    // the burst.
    burst->SetActive(false);
    r->levelUpBurst = burst;
    GameObject* medal = UiBuild::Node(s, row, "MedalGroup", {{0, 0.5f}, {85, 0}, {170, 170}});
    UiBuild::AddPicture(s, medal, "Medal", ProgressArt::LevelMedal(),
                        {{0.5f, 0.5f}, {0, 0}, {170, 170}});
    UiBuild::AddText(s, medal, "LabelLv", "LV", 26, {1, 1, 1, 0.8f},
                     {{0.5f, 0.5f}, {0, 36}, {120, 30}});
    r->textLv =
        UiBuild::AddText(s, medal, "textLv", "1", 64, kWhite, {{0.5f, 0.5f}, {0, -8}, {150, 80}});
    // The group is handed over, not the disc, so that the disc, the "LV" label and the number move
    // and scale as one.
    r->medal = medal;

    // Positions are centres measured from the row's left edge: the medal covers 0 to 170 and the
    // bar, 640 wide around 530, covers 210 to 850. The caption below uses the same centre and
    // width, so it starts flush with the bar.
    Slider* bar =
        UiBuild::AddBar(s, row, "slideExpBar", {{0, 0.5f}, {530, -20}, {640, 46}}, kTrack, kExp, 6);
    r->slideExpBar = bar;
    UiBuild::AddText(s, row, "LabelExp", "EXPERIENCE", 30, kMuted,
                     {{0, 0.5f}, {530, 40}, {640, 40}}, TextAnchor::MiddleLeft);

    // Shares the strip above the bar with the caption. Centred on 590 and 520 wide, it ends at 850
    // like the bar, and its right alignment keeps it away from the left-aligned "EXPERIENCE".
    Text* up = UiBuild::AddText(s, row, "levelupText", "LEVEL UP!", 56, kGold,
                                {{0, 0.5f}, {590, 44}, {520, 64}}, TextAnchor::MiddleRight);
    up->gameObject->SetActive(false);
    r->levelupText = up;
}

void Build(Scene& s) {
    UiBuild::MakeCamera(s, kInk);

    GameObject* ctr = s.CreateGameObject("CtrResult");
    // Added before any widget exists, because the rest of the build writes into its fields. A
    // field is null until its widget has been made.
    CtrResult* r = ctr->AddComponent<CtrResult>();

    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    UiBuild::AddPicture(s, canvas, "Haze", ProgressArt::Haze(),
                        {{0.5f, 0.5f}, {0, 330}, {1500, 1500}}, {0.45f, 0.3f, 0.9f, 0.28f});
    UiBuild::AddText(s, canvas, "Title", "GAME OVER", 92, kWhite,
                     {{0.5f, 1}, {0, -140}, {1000, 120}});
    r->textTurn = UiBuild::AddText(s, canvas, "textTurn", "Turn 1", 50, kMuted,
                                   {{0.5f, 1}, {0, -236}, {1000, 70}});
    // Who played: the chosen profile icon in its ring, the nickname under it.
    UiBuild::AddPicture(s, canvas, "IconRing", ProgressArt::Ring(),
                        {{0, 1}, {110, -110}, {150, 150}}, kGold);
    // Same centre as the ring but 124 wide against 150, so 13 units of the ring show on each side.
    UiBuild::AddPicture(s, canvas, "imageIcon", ProfileIcons::Picture(GameData::Select_Icon()),
                        {{0, 1}, {110, -110}, {124, 124}});
    // A player without a nickname is shown as "Guest"; the stored name itself is not changed.
    std::string name = GameData::NickName();
    UiBuild::AddText(s, canvas, "textName", name.empty() ? "Guest" : name, 32, kMuted,
                     {{0, 1}, {110, -210}, {210, 44}});

    // The new-best ribbon over the card, with light turning behind it (the card covers the rays).
    // It sits on the card's top edge, so on the shortest screen (9:16) it stays clear of the turn.
    GameObject* ribbon = UiBuild::Node(s, canvas, "objRibon", {{0.5f, 0.5f}, {0, 575}, {640, 200}});
    // The rays reach 380 units either way from the ribbon's centre at 575, so from 195 to 955. The
    // card's top edge is at 190 + 290 = 480, and what lies below that is hidden only because the
    // card is created after the ribbon.
    ui::Image* rays =
        UiBuild::AddPicture(s, ribbon, "Rays", ProgressArt::Rays(),
                            {{0.5f, 0.5f}, {0, 0}, {760, 760}}, {1, 0.85f, 0.4f, 0.35f});
    Tweens::RotateBy(rays->gameObject, -360, 12).SetEase(Ease::Linear).SetLoops(-1);
    UiBuild::AddPicture(s, ribbon, "Band", ProgressArt::Ribbon(),
                        {{0.5f, 0.5f}, {0, 0}, {640, 200}});
    UiBuild::AddText(s, ribbon, "Caption", "NEW BEST!", 64, {0.42f, 0.2f, 0.04f, 1},
                     {{0.5f, 0.5f}, {0, 8}, {520, 90}});
    // Switched off as a whole, with its band, rays and caption, until the controller turns it on.
    ribbon->SetActive(false);
    r->objRibon = ribbon;

    // The score card: this game's score large, the best under it.
    GameObject* card = UiBuild::Node(s, canvas, "Card", {{0.5f, 0.5f}, {0, 190}, {920, 580}});
    UiBuild::AddImage(card, GameArt::Panel(), kCard, true)->raycastTarget = false;
    UiBuild::AddText(s, card, "LabelScore", "SCORE", 40, kMuted, {{0.5f, 1}, {0, -80}, {800, 60}});
    r->textScore = UiBuild::AddText(s, card, "textScore", "0", 150, kWhite,
                                    {{0.5f, 1}, {0, -200}, {880, 180}});
    GameObject* rule = UiBuild::Node(s, card, "Rule", {{0.5f, 0.5f}, {0, -20}, {700, 6}});
    UiBuild::AddImage(rule, nullptr, {1, 1, 1, 0.1f})->raycastTarget = false;
    // The trophy covers -160 to -80 around the card's middle and the "BEST" box starts at -80, so
    // the left-aligned word follows the picture directly. Moving one means moving the other.
    UiBuild::AddPicture(s, card, "Trophy", GameArt::Icon("trophy"),
                        {{0.5f, 0}, {-120, 180}, {80, 80}}, kGold);
    UiBuild::AddText(s, card, "LabelBest", "BEST", 44, kGold, {{0.5f, 0}, {20, 180}, {200, 70}},
                     TextAnchor::MiddleLeft);
    r->textBestScore = UiBuild::AddText(s, card, "textBestScore", "0", 80, kWhite,
                                        {{0.5f, 0}, {0, 85}, {880, 100}});

    BuildLevel(s, canvas, r);

    // The coins this game paid.
    GameObject* coin =
        UiBuild::Node(s, canvas, "coinObject", {{0.5f, 0.5f}, {0, -390}, {440, 130}});
    UiBuild::AddImage(coin, GameArt::Panel(), {0.07f, 0.06f, 0.14f, 0.9f}, true)->raycastTarget =
        false;
    UiBuild::AddPicture(s, coin, "Coin", GameArt::Icon("coin"), {{0, 0.5f}, {80, 0}, {110, 110}});
    // The plus is a text of its own, so textCoin holds just the number. That number is
    // left-aligned and grows away from the sign.
    UiBuild::AddText(s, coin, "Plus", "+", 64, kGold, {{0, 0.5f}, {175, 4}, {50, 90}});
    r->textCoin = UiBuild::AddText(s, coin, "textCoin", "0", 70, kGold,
                                   {{0, 0.5f}, {300, 0}, {220, 100}}, TextAnchor::MiddleLeft);
    r->coinObject = coin;

    // The ways on. The replay offer rides on the play button, so it comes in with it.
    Ref<CtrResult> self = r;
    // The handlers capture a Ref and test it on every click, so a click that comes once the
    // controller is gone does nothing. The two buttons, 400 wide at -235 and 235, leave a gap of
    // 70 between them.
    ButtonBase* home =
        FrameTemplates::AddButtonBase(s, canvas, "buttonHome", {{0.5f, 0}, {-235, 210}, {400, 170}},
                                      kViolet, "home", "HOME", [self] {
                                          if (CtrResult* c = self.Get()) c->Click_Home();
                                      });
    r->buttonHome = home->gameObject;
    ButtonBase* play =
        FrameTemplates::AddButtonBase(s, canvas, "buttonPlay", {{0.5f, 0}, {235, 210}, {400, 170}},
                                      kGreen, "play", "PLAY", [self] {
                                          if (CtrResult* c = self.Get()) c->Click_Play();
                                      });
    r->buttonPlay = play->gameObject;
    // Placed relative to the play button's centre: 235 - 235 = 0 puts it in the middle of the
    // canvas, and 210 + 185 = 395 is its height above the bottom edge. Its width of 870 spans both
    // buttons, from -435 to 435. If the play button is moved or resized, these numbers must
    // follow.
    FrameTemplates::AddButtonBase(s, play->gameObject, "buttonReplay",
                                  {{0.5f, 0.5f}, {-235, 185}, {870, 140}}, kOrange, "video",
                                  "PLAY ON", [self] {
                                      if (CtrResult* c = self.Get()) c->ClickReplay();
                                  });
}
}  // namespace

// Passes the function without calling it, so no object of the scene is made here.
void ResultScene::Register() {
    SceneManager::Register(Data::scene_result, Build);
}
