/*
 * Builds the home scene in code: each helper makes one branch of the object tree, and Build joins
 * them and stores the parts CtrHome works on in its references. Drawing order follows creation
 * order, so the backdrop comes first, then the home screen, the settings sheet and the panels that
 * cover it. Button callbacks hold a Ref to their controller or panel and check it on each press,
 * since the target may be gone by then. The texts and pictures set here are starting values, which
 * the controller and the panels fill in later. Register must run before the scene can be loaded by
 * name.
 */
#include "home/HomeScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/SceneManager.h"
#include "frame/Data.h"
#include "frame/FrameTemplates.h"
#include "frame/GameArt.h"
#include "frame/GameData.h"
#include "frame/Palette.h"
#include "frame/SceneMusic.h"
#include "frame/SoundList.h"
#include "frame/UiBuild.h"
#include "frame/Utility.h"
#include "home/CtrHome.h"
#include "home/HomeArt.h"
#include "home/HomeDrift.h"
#include "home/LoginTemplates.h"
#include "home/MyInfo.h"
#include "home/PanelRanking.h"
#include "online/Sync.h"
#include "progress/PanelFrame.h"
#include "progress/ProgressArt.h"
#include "progress/ProgressPanels.h"
#include "ui/Slider.h"

using namespace engine;
using UiBuild::Place;

using namespace Palette;

namespace {

// Bricks and balls drifting behind the logo, as if the field went on up there.
HomeDrift* BuildBackdrop(Scene& s, GameObject* canvas) {
    // Hung on the canvas beside the home screen, not under it, so the bricks and balls keep their
    // size and brightness when SetHomeUI fades or scales the screen.
    GameObject* back = UiBuild::Stretch(s, canvas, "Backdrop");
    HomeDrift* drift = back->AddComponent<HomeDrift>();
    drift->canvas = canvas->GetComponent<Canvas>();
    UiBuild::AddPicture(s, back, "Haze", ProgressArt::Haze(),
                        {{0.5f, 0.5f}, {0, 380}, {1600, 1600}}, {0.45f, 0.3f, 0.9f, 0.3f});
    // The position is measured from the canvas centre, the angle is in degrees counter-clockwise,
    // and the tier picks the brick picture.
    struct Piece {
        float x, y, angle, alpha;
        int tier;  // -1: a ball
    } pieces[] = {
        {-420, 620, -14, 0.4f, 0}, {430, 650, 12, 0.4f, 6},  {-470, 330, 18, 0.25f, 3},
        {470, 300, -16, 0.25f, 8}, {-250, 470, 0, 0.5f, -1}, {265, 500, 0, 0.5f, -1},
        {-180, 640, 0, 0.35f, -1}, {-430, 120, 0, 0.3f, -1}, {440, 90, 0, 0.3f, -1},
    };
    // The index names the piece and sets its beat. Piece 4 starts at 470, sinks 24 units to 446
    // and takes 2.2 seconds each way. Depth repeats every three pieces and time every four, so no
    // two of the nine share both.
    int i = 0;
    for (const Piece& p : pieces) {
        bool ball = p.tier < 0;
        Vector2 size = ball ? Vector2{54, 54} : Vector2{200, 125};
        // A brick is drawn turned once, ahead: turning it on every frame would cost more than
        // the rest of the screen.
        const Sprite* art = ball ? GameArt::Ball(0) : GameArt::Brick(p.tier);
        // An upright piece needs no copy of its own. The test for an empty picture also keeps the
        // fit below from dividing by zero.
        if (p.angle != 0 && art && !art->image.Empty()) {
            // The picture keeps its shape inside the piece's box, as an upright one does.
            float fit = std::min(size.x / static_cast<float>(art->image.w),
                                 size.y / static_cast<float>(art->image.h));
            // Tilted wants whole pixels. A 400 by 200 picture in the 200 by 125 box fits by 0.5
            // and becomes 200 by 100.
            size = {std::round(art->image.w * fit), std::round(art->image.h * fit)};
            // Tilted takes the upright size, so the size is replaced only afterwards. With the
            // order swapped, the brick would be stretched to its own bounding box before it is
            // turned.
            art = HomeArt::Tilted(art, size, p.angle);
            size = HomeArt::TiltedSize(size, p.angle);
        }
        ui::Image* img = UiBuild::AddPicture(s, back, "Piece" + std::to_string(i), art,
                                             {{0.5f, 0.5f}, {p.x, p.y}, size}, {1, 1, 1, p.alpha});
        // Each piece bobs gently on its own beat.
        drift->bobs.push_back({img->gameObject->GetComponent<RectTransform>(),
                               {p.y, p.y - 18 - 6 * static_cast<float>(i % 3),
                                2.2f + 0.35f * static_cast<float>(i % 4)}});
        ++i;
    }
    // Returned so that Build can hand over the light behind Play; until then the glow reference is
    // empty and HomeDrift skips it.
    return drift;
}

// Makes the info box in the top left corner and stores the parts that MyInfo writes to. It needs
// the controller only for the two buttons that open popups.
MyInfo* BuildMyInfo(Scene& s, GameObject* home, CtrHome* ctr) {
    GameObject* box = UiBuild::Node(s, home, "_MyInfo", {{0, 1}, {330, -135}, {600, 200}});
    UiBuild::AddImage(box, GameArt::Panel(), {0.06f, 0.05f, 0.13f, 0.72f}, true);
    // The box opens the account popup; the small button on its corner renames the player.
    Ref<CtrHome> self = ctr;
    box->AddComponent<Button>()->AddListener([self] {
        if (CtrHome* h = self.Get()) h->OpenAccount();
    });
    MyInfo* info = box->AddComponent<MyInfo>();
    info->canvasGroup = box->AddComponent<CanvasGroup>();
    // Ring and icon share a centre, so the 160 ring shows 16 units round the 128 icon.
    UiBuild::AddPicture(s, box, "Frame", HomeArt::Ring(), {{0, 0.5f}, {100, 0}, {160, 160}}, kGold);
    info->imageIcon = UiBuild::AddPicture(s, box, "imageIcon", HomeArt::ProfileIcon(0),
                                          {{0, 0.5f}, {100, 0}, {128, 128}});
    // The name's box ends 500 units from the left edge and the rename button starts at 514, so a
    // long name needs to be kept within its 290 units to stay clear of the pencil.
    info->textName = UiBuild::AddText(s, box, "textName", MyInfo::kGuest, 46, kWhite,
                                      {{0, 0.5f}, {355, 50}, {290, 60}}, TextAnchor::MiddleLeft);
    // Added before the level number, which is then drawn on top of the medal.
    UiBuild::AddPicture(s, box, "Medal", ProgressArt::LevelMedal(),
                        {{0, 0.5f}, {237, -22}, {78, 78}});
    info->textLv =
        UiBuild::AddText(s, box, "textLv", "1", 34, kWhite, {{0, 0.5f}, {237, -24}, {70, 50}});
    // The bar's track a shade above the box, so the empty part of the level shows as well.
    info->slider = UiBuild::AddBar(s, box, "slider", {{0, 0.5f}, {420, -22}, {270, 30}},
                                   {0.25f, 0.22f, 0.42f, 1}, kExp, 4);
    // Five stars, grey until earned; the earned one sits over its grey place, hidden.
    for (int i = 0; i < 5; ++i) {
        // The stars are 40 wide and stand 44 apart, from 300 to 476. The tap area below is centred
        // on the third at 388 and reaches 10 past the outer two.
        Place at{{0, 0.5f}, {300.f + 44.f * static_cast<float>(i), -70}, {40, 40}};
        UiBuild::AddPicture(s, box, "StarSlot" + std::to_string(i), GameArt::Icon("star"), at,
                            {1, 1, 1, 0.16f});
        ui::Image* star = UiBuild::AddPicture(s, box, "Star" + std::to_string(i),
                                              GameArt::Icon("star"), at, kGold);
        star->gameObject->SetActive(false);
        // Pushed from left to right, so the index in Stars is the star's place in the row.
        info->Stars.push_back(star->gameObject);
    }
    // What the stars are for, on a tap: one for every 900 videos watched.
    GameObject* starsHit = UiBuild::Node(s, box, "btnStars", {{0, 0.5f}, {388, -70}, {236, 56}});
    // A fully clear image shows nothing but gives the button an area to be tapped.
    UiBuild::AddImage(starsHit, nullptr, {0, 0, 0, 0});
    // The count is read at the tap, not when the scene is built, so the message follows the videos
    // watched since.
    starsHit->AddComponent<Button>()->AddListener([] {
        Sync::Toast("A star for every " + std::to_string(MyInfo::kVideosPerStar) +
                    " videos watched (" + Utility::ChangeThousandsSeparator(GameData::Watch()) +
                    " so far)");
    });
    // Renaming sits by the name, a pencil of its own: the gear stays the settings' sign.
    ButtonBase* rename = FrameTemplates::AddButtonBase(
        s, box, "btnNickName", {{1, 1}, {-50, -50}, {72, 72}}, kViolet, "", "", [self] {
            if (CtrHome* h = self.Get()) h->Click_NickName();
        });
    UiBuild::AddPicture(s, rename->gameObject, "Icon", HomeArt::Pencil(),
                        {{0.5f, 0.5f}, {0, 0}, {48, 48}});
    return info;
}

// One of the four panel buttons: a rounded tile with its icon and a caption under it.
void Tile(Scene& s, GameObject* parent, const char* name, float x, Color color, const Sprite* icon,
          const char* caption, std::function<void()> onClick) {
    // The button gets neither icon nor label of its own, because the tile places both itself, one
    // above the other.
    ButtonBase* b = FrameTemplates::AddButtonBase(
        s, parent, name, {{0.5f, 0.5f}, {x, 0}, {200, 200}}, color, "", "", std::move(onClick));
    // Raised by 14 to make room: the icon ends 46 below the tile's centre and the caption starts
    // at 48.
    UiBuild::AddPicture(s, b->gameObject, "Icon", icon, {{0.5f, 0.5f}, {0, 14}, {120, 120}});
    UiBuild::AddText(s, b->gameObject, "Label", caption, 30, kWhite,
                     {{0.5f, 0}, {0, 32}, {200, 40}});
}

// Makes one line of the ranking, used for the ten places and for the player's own. `y` is the
// row's centre measured from the top of its parent, so it is negative. Name and score stay empty,
// and the row stays hidden, until there is something to show.
RankingList* BuildRankingRow(Scene& s, GameObject* parent, const std::string& name, float y,
                             const std::string& rank, Color card) {
    GameObject* go = UiBuild::Node(s, parent, name, {{0.5f, 1}, {0, y}, {980, 112}});
    // The card is only a background and must not catch touches.
    UiBuild::AddImage(go, GameArt::Panel(), card, true)->raycastTarget = false;
    RankingList* row = go->AddComponent<RankingList>();
    row->textRank =
        UiBuild::AddText(s, go, "textRank", rank, 46, kGold, {{0, 0.5f}, {80, 0}, {110, 80}});
    row->textName = UiBuild::AddText(s, go, "textName", "", 44, kWhite,
                                     {{0, 0.5f}, {420, 0}, {520, 80}}, TextAnchor::MiddleLeft);
    // Anchored and aligned to the right, so scores of different lengths end in one column.
    row->textScore = UiBuild::AddText(s, go, "textScore", "", 44, kGold,
                                      {{1, 0.5f}, {-170, 0}, {300, 80}}, TextAnchor::MiddleRight);
    go->SetActive(false);  // shown once filled
    return row;
}

// Builds the ranking panel hidden, with its rows, notice and loading sign already in place.
// PanelRanking then only has to fill the parts and switch them on or off.
PanelRanking* BuildRanking(Scene& s, GameObject* canvas) {
    PanelRanking* panel =
        ProgressPanels::PanelFrame<PanelRanking>(s, canvas, "panelRanking", "RANKING");
    GameObject* go = panel->gameObject;
    // The caption ends and the countdown starts either side of the centre, so the two never
    // run into each other whatever the countdown's length.
    UiBuild::AddPicture(s, go, "Clock", GameArt::Icon("retry"), {{0.5f, 1}, {-400, -320}, {56, 56}},
                        kMuted);
    UiBuild::AddText(s, go, "Caption", "Week ends in", 40, kMuted,
                     {{0.5f, 1}, {-190, -320}, {340, 60}}, TextAnchor::MiddleRight);
    // The caption's box ends 20 left of the centre and this one starts 20 right of it.
    panel->timer = UiBuild::AddText(s, go, "timer", "", 44, kWhite,
                                    {{0.5f, 1}, {190, -320}, {340, 60}}, TextAnchor::MiddleLeft);
    // Rows are 112 high and 122 apart, which leaves 10 between them. The tenth ends 1214 below the
    // top of this 1240 high node, so another row would not fit without making it taller.
    GameObject* content = UiBuild::Node(s, go, "content", {{0.5f, 1}, {0, -950}, {1080, 1240}});
    for (int i = 0; i < 10; ++i)
        panel->rankingLists.push_back(BuildRankingRow(s, content, "Rank" + std::to_string(i + 1),
                                                      -60.f - 122.f * i, std::to_string(i + 1),
                                                      i < 3 ? kViolet : kCard));
    // Hiding the node hides all ten rows at once, whatever each row's own state, so a row shows
    // only when both it and the node are active.
    content->SetActive(false);
    panel->content = content;
    // A child of the panel, not of the content, so the player's own row can be shown or hidden
    // apart from the ten. It starts 54 below the end of the content.
    panel->myRankingList = BuildRankingRow(s, go, "myRankingList", -1680, "ME", kOrange);
    // Gold would sink into the orange card: the player's own row is written in white.
    for (Text* t : {panel->myRankingList->textRank.Get(), panel->myRankingList->textScore.Get()})
        if (t) t->color = kWhite;
    // Shares the middle of the panel with the loading sign, so the two are meant to be shown in
    // turn.
    panel->textNotice = UiBuild::AddText(s, go, "textNotice", "", 48, kWhite,
                                         {{0.5f, 0.5f}, {0, 0}, {900, 200}});
    panel->textNotice->gameObject->SetActive(false);
    panel->loadingAnim =
        FrameTemplates::AddLoading(s, go, "Loading", {{0.5f, 0.5f}, {0, 0}, {160, 160}}, 0);
    go->SetActive(false);
    return panel;
}

// Adds the dimming layer, the tap catcher and the sheet in that order. The sheet must come last,
// or the catcher would lie over it and take the taps meant for its buttons.
void BuildSettings(Scene& s, GameObject* canvas, CtrHome* home) {
    Ref<CtrHome> self = home;
    // Click_Settings is a toggle that goes by isOpenSetting, so the gear, the tap catcher and the
    // close button can all use it.
    auto settings = [self] {
        if (CtrHome* h = self.Get()) h->Click_Settings();
    };
    GameObject* dim = UiBuild::Stretch(s, canvas, "settingDim");
    // The sheet fades the image to full alpha; the group keeps the screen behind it readable.
    dim->AddComponent<CanvasGroup>()->alpha = 0.6f;
    // Starts clear because Click_Settings fades the image from here to 1; with the group's 0.6 the
    // screen behind is darkened by at most 60 percent.
    ui::Image* dimImage = UiBuild::AddImage(dim, nullptr, {0.03f, 0.02f, 0.08f, 0});
    // Taps belong to the lock screen, which is switched on and off with the sheet, whereas the dim
    // stays active until its fade has ended.
    dimImage->raycastTarget = false;
    dim->SetActive(false);
    home->settingDim = dimImage;
    // A tap anywhere off the sheet closes it.
    GameObject* lock = UiBuild::Stretch(s, canvas, "lockScreen");
    Button* lockButton = lock->AddComponent<Button>();
    // The clear image makes the whole canvas tappable without changing how it looks.
    lockButton->targetGraphic = UiBuild::AddImage(lock, nullptr, {0, 0, 0, 0});
    lockButton->AddListener(settings);
    lock->SetActive(false);
    home->lockScreen = lock;

    // The sheet rises from the bottom edge; its lowest part stays below the screen when open.
    GameObject* sheet =
        UiBuild::Node(s, canvas, "panelSetting", {{0.5f, 0}, {0, home->posCloseY}, {1080, 930}});
    RectTransform* rt = sheet->GetComponent<RectTransform>();
    // With the pivot on the bottom edge, the position says where the sheet's foot is. At -930 the
    // top of the 930 high sheet just meets the edge of the screen, and at -180 the upper 750 show.
    // A change of the height needs a matching posCloseY, or a strip of the sheet stays visible.
    rt->pivot = {0.5f, 0};
    UiBuild::AddImage(sheet, GameArt::Panel(), kCard, true);
    home->panelSetting = rt;
    UiBuild::AddText(s, sheet, "Title", "SETTINGS", 64, kWhite, {{0.5f, 1}, {0, -90}, {700, 90}});
    FrameTemplates::AddButtonBase(s, sheet, "btnCloseSettings", {{1, 1}, {-100, -90}, {110, 110}},
                                  kViolet, "close", "", settings);
    FrameTemplates::AddAudioBar(s, sheet, "EffectBar", {{0.5f, 1}, {60, -230}, {700, 64}},
                                SliderType::Effect);
    FrameTemplates::AddAudioBar(s, sheet, "MusicBar", {{0.5f, 1}, {60, -340}, {700, 64}},
                                SliderType::Music);
    // A pointer to the handler in each entry lets one loop build all three buttons.
    struct Link {
        const char* name;
        const char* icon;
        const char* label;
        float x;
        Color color;
        void (CtrHome::*click)();
    } links[] = {
        {"btnReview", "star", "RATE", -330, kGold, &CtrHome::Click_Review},
        {"btnOtherGames", "plus", "GAMES", 0, {0.2f, 0.62f, 0.9f, 1}, &CtrHome::Click_OtherGames},
        {"btnFacebook", "heart", "FOLLOW", 330, {0.92f, 0.36f, 0.55f, 1}, &CtrHome::Click_Facebook},
    };
    for (const Link& l : links) {
        // Copied out of the entry because the callback outlives this function, while the array
        // does not.
        auto click = l.click;
        FrameTemplates::AddButtonBase(s, sheet, l.name, {{0.5f, 1}, {l.x, -500}, {310, 100}},
                                      l.color, l.icon, l.label, [self, click] {
                                          if (CtrHome* h = self.Get()) (h->*click)();
                                      });
    }
    // When the sheet is open this line stands 110 above the screen's bottom edge. Anything placed
    // more than 750 below the sheet's top would be out of sight.
    UiBuild::AddText(s, sheet, "Credits", "BRICKS 1.0  ·  made with care by a small studio", 28,
                     kMuted, {{0.5f, 1}, {0, -640}, {1000, 50}});
}

// Builds the panel that offers to resume the last game or start a new one. It covers the canvas
// with its own dark layer, so it does without the dim and lock of the settings sheet.
PanelStart* BuildStart(Scene& s, GameObject* canvas) {
    GameObject* go = UiBuild::Stretch(s, canvas, "panelStart");
    PanelStart* start = go->AddComponent<PanelStart>();
    start->canvasGroup = go->AddComponent<CanvasGroup>();
    UiBuild::AddImage(go, nullptr, {0.03f, 0.02f, 0.08f, 0.7f});
    GameObject* box = UiBuild::Node(s, go, "Box", {{0.5f, 0.5f}, {0, 0}, {880, 900}});
    UiBuild::AddImage(box, GameArt::Panel(), kCard, true);
    UiBuild::AddText(s, box, "Title", "PLAY ON?", 76, kWhite, {{0.5f, 1}, {0, -100}, {700, 100}});
    UiBuild::AddText(s, box, "Info",
                     "Watch a video and your last game goes on from half its turn and score.", 36,
                     kMuted, {{0.5f, 1}, {0, -215}, {740, 100}})
        ->wrap = true;
    // Left empty for PanelStart to fill, since the turn and score depend on the game that was
    // left.
    start->textTurnScore =
        UiBuild::AddText(s, box, "textTurnScore", "", 64, kGold, {{0.5f, 1}, {0, -335}, {800, 90}});
    Ref<PanelStart> self = start;
    // The resume button with its glow.
    start->replayLight = UiBuild::AddPicture(s, box, "replayLight", ProgressArt::Haze(),
                                             {{0.5f, 0.5f}, {0, -40}, {820, 360}}, kOrange);
    // The light is stretched to 820 by 360, which puts about 90 units of glow on each side of the
    // button. Keeping the picture's own proportions would leave it too narrow or too low for that.
    start->replayLight->preserveAspect = false;
    FrameTemplates::AddButtonBase(s, box, "btnReplay", {{0.5f, 0.5f}, {0, -40}, {640, 170}},
                                  kOrange, "video", "PLAY ON", [self] {
                                      if (PanelStart* p = self.Get()) p->Click_Replay();
                                  });
    FrameTemplates::AddButtonBase(s, box, "btnNewGame", {{0.5f, 0}, {0, 150}, {640, 150}}, kGreen,
                                  "play", "NEW GAME", [self] {
                                      if (PanelStart* p = self.Get()) p->Click_Play();
                                  });
    FrameTemplates::AddButtonBase(s, box, "btnClose", {{1, 1}, {-80, -80}, {110, 110}}, kViolet,
                                  "close", "", [self] {
                                      if (PanelStart* p = self.Get()) p->Close();
                                  });
    // Hidden until Play is pressed, when CtrHome::ClickPlay calls SetPanelStart.
    go->SetActive(false);
    return start;
}

// Runs for each load of the home scene and fills the scene it is given. The controller's
// references are set one by one as the parts are made, and CtrHome checks each before using it, so
// a part left out here is passed over without an error.
void Build(Scene& s) {
    // The controller comes first, so that it reads the back key before any panel closes on it.
    GameObject* ctr = s.CreateGameObject("CtrHome");
    CtrHome* home = ctr->AddComponent<CtrHome>();
    Ref<CtrHome> self = home;
    // Turns a controller method into a button callback. The inner function copies both the
    // reference and the method pointer, so it stays valid after Build returns.
    auto call = [self](void (CtrHome::*handler)()) {
        return [self, handler] {
            if (CtrHome* h = self.Get()) (h->*handler)();
        };
    };

    UiBuild::MakeCamera(s, kInk);
    s.CreateGameObject("Music")->AddComponent<SceneMusic>()->clip = SoundList::sound_home_bgm;

    GameObject* canvas = UiBuild::MakeCanvas(s, "Canvas", 0);
    // Made before the home screen so that everything else is drawn over it.
    HomeDrift* drift = BuildBackdrop(s, canvas);

    // All that should fade and shrink with the home screen goes under this node, since SetHomeUI
    // changes only its group and its scale. Sheets and panels go on the canvas instead, or they
    // would vanish together with the screen they replace.
    GameObject* screen = UiBuild::Stretch(s, canvas, "Home");
    home->canvasGroupHome = screen->AddComponent<CanvasGroup>();
    home->_MyInfo = BuildMyInfo(s, screen, home);

    UiBuild::AddPicture(s, screen, "Logo", GameArt::Icon("logo"),
                        {{0.5f, 0.5f}, {0, 420}, {380, 380}});
    UiBuild::AddText(s, screen, "Title", "BRICKS", 150, kWhite,
                     {{0.5f, 0.5f}, {0, 160}, {1000, 180}});
    GameObject* best = UiBuild::Node(s, screen, "Best", {{0.5f, 0.5f}, {0, 40}, {700, 80}});
    UiBuild::AddPicture(s, best, "Trophy", GameArt::Icon("trophy"),
                        {{0.5f, 0.5f}, {-215, 0}, {70, 70}}, kGold);
    // SetMyInfoMyPageCo writes the same text again after a login or logout, so the wording and the
    // two spaces have to be changed in both places.
    home->textBestScore =
        UiBuild::AddText(s, best, "textBestScore",
                         "BEST  " + Utility::ChangeThousandsSeparator(GameData::BestScore()), 52,
                         kGold, {{0.5f, 0.5f}, {30, 0}, {400, 80}}, TextAnchor::MiddleLeft);

    // Play: the big button, with a soft light breathing behind it.
    ui::Image* glow =
        UiBuild::AddPicture(s, screen, "PlayGlow", ProgressArt::Haze(),
                            {{0.5f, 0.5f}, {0, -210}, {980, 460}}, {0.35f, 0.95f, 0.6f, 0.5f});
    // Lets the light spread into a wide oval that reaches 160 past the button on the left and
    // right.
    glow->preserveAspect = false;
    drift->glow = glow;
    // Starts at the light's own alpha of 0.5, so there is no jump in the first frame, falls to 0.2
    // in 1.4 seconds and rises again, 2.8 seconds for a full breath. HomeDrift rounds to steps of
    // 1/64, so the lowest value drawn is 13/64, about 0.203.
    drift->glowAlpha = {glow->color.a, 0.2f, 1.4f};
    ButtonBase* play =
        FrameTemplates::AddButtonBase(s, screen, "btnPlay", {{0.5f, 0.5f}, {0, -210}, {660, 230}},
                                      kGreen, "play", "PLAY", call(&CtrHome::ClickPlay));
    (void)play;

    // The four tiles are 200 wide and 240 apart, which leaves gaps of 40 and 40 free at each end
    // of the row.
    GameObject* row = UiBuild::Node(s, screen, "Panels", {{0.5f, 0.5f}, {0, -540}, {1000, 200}});
    Tile(s, row, "btnMyPage", -360, kViolet, HomeArt::Person(), "PROFILE",
         call(&CtrHome::Click_MyPage));
    Tile(s, row, "btnBall", -120, kBlue, GameArt::Ball(5), "SKINS", call(&CtrHome::Click_Ball));
    Tile(s, row, "btnRanking", 120, kOrange, GameArt::Icon("trophy"), "RANKING",
         call(&CtrHome::Click_Ranking));
    Tile(s, row, "btnShop", 360, kPink, GameArt::Icon("gem"), "SHOP", call(&CtrHome::Click_Shop));
    // Anchored to the bottom edge, unlike the pieces above, which hang from the centre, so on a
    // taller canvas the gear moves away from the tiles.
    FrameTemplates::AddButtonBase(s, screen, "btnSettings", {{0.5f, 0}, {0, 130}, {130, 130}},
                                  kViolet, "settings", "", call(&CtrHome::Click_Settings));

    // From here on the parts are added to the canvas after the home screen and so cover it.
    BuildSettings(s, canvas, home);
    home->panelStart = BuildStart(s, canvas);
    home->panelRanking = BuildRanking(s, canvas);
    // The callback refreshes the info box from the saved data. It looks the box up through the
    // controller at each call and does nothing if either is gone.
    ProgressPanels::Built panels = ProgressPanels::Build(s, canvas, [self] {
        if (CtrHome* h = self.Get())
            if (MyInfo* info = h->_MyInfo.Get()) info->SetMyInfo();
    });
    home->panelMyPage = panels.myPage;
    home->panelBallSkin = panels.ballSkin;
    home->panelShop = panels.shop;
    home->_PopupBuy = panels.popupBuy;
}
}  // namespace

// Only ties the scene's name to its builder; no object is made until the scene is loaded.
void HomeScene::Register() {
    SceneManager::Register(Data::scene_home, Build);
    LoginTemplates::Register();
}
