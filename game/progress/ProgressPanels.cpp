/*
 * Builds the object trees of the skin, shop and profile panels and the purchase popup, and stores
 * the parts that change later in the fields of each panel's component. Build runs the four
 * builders in turn and then gives the popup to the two places that open it. Button callbacks hold
 * a Ref to their panel and test it on each click, so a click after the panel is gone does nothing.
 * Siblings draw in the order they are made, so the order of the calls is part of the layout.
 */
#include "ProgressPanels.h"

#include <memory>
#include <string>

#include "ArtGenerator.h"
#include "BallSkins.h"
#include "CanvasGroup.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "GameData.h"
#include "Palette.h"
#include "PanelFrame.h"
#include "ProfileIcons.h"
#include "ProgressArt.h"
#include "Template.h"
#include "UiBuild.h"
#include "Utility.h"

using namespace engine;
using namespace Palette;
using UiBuild::Place;

namespace {

// The value 24 goes to both the panel and its border, so the two must be changed together or the
// stretched corners no longer match the slices.
const Sprite* Outline() {
    return GameArt::Drawn(
        "outline", [] { return ArtGenerator::RoundedPanel(24, 7); },
        ArtGenerator::RoundedPanelBorder(24));
}

// One entry of the skin list, made by the panel from this template.
GameObject* BuildSkinSlot(Scene& s) {
    // The tile is 14 smaller than its cell in both directions, which leaves the gap between
    // neighbouring tiles. It has no parent here because it is only a template.
    Place place{
        {0.5f, 1}, {0, 0}, {PanelBallSkin::kCellWidth - 14, PanelBallSkin::kCellHeight - 14}};
    GameObject* go = UiBuild::Node(s, nullptr, "PanelBallSkinList", place);
    ButtonBase* button = go->AddComponent<ButtonBase>();
    button->targetGraphic = UiBuild::AddImage(go, GameArt::Panel(), kTile, true);
    PanelBallSkinList* e = go->AddComponent<PanelBallSkinList>();
    e->button = button;
    // The glow and the streak are made before the ball so that they lie behind it.
    e->glow =
        UiBuild::AddPicture(s, go, "Glow", GameArt::Glow(), {{0.5f, 0.5f}, {0, 44}, {190, 190}});
    for (int i = 0; i < 3; ++i) {
        // The streak trails down to the left and shrinks: sizes 30, 24 and 18 at x -44, -64 and
        // -84.
        float k = static_cast<float>(i), size = 30.f - 6.f * k;
        e->streak.push_back(
            UiBuild::AddPicture(s, go, "Streak" + std::to_string(i), GameArt::Circle(),
                                {{0.5f, 0.5f}, {-44.f - 20.f * k, 30.f - 8.f * k}, {size, size}}));
    }
    // No picture yet, since one template serves every skin.
    e->imageBall =
        UiBuild::AddPicture(s, go, "imageBall", nullptr, {{0.5f, 0.5f}, {0, 44}, {100, 100}});
    e->lockBadge = UiBuild::AddPicture(s, go, "lock", ProgressArt::Lock(),
                                       {{0.5f, 0.5f}, {40, 14}, {46, 46}}, kGold)
                       ->gameObject;
    e->textName =
        UiBuild::AddText(s, go, "textName", "", 30, kWhite, {{0.5f, 0.5f}, {0, -22}, {222, 40}});

    // The price, the video offer and the owned mark share the foot of the tile, so only one of
    // objCost, objAds and select should be active at a time.
    GameObject* cost = UiBuild::Node(s, go, "objCost", {{0.5f, 0}, {0, 32}, {220, 46}});
    // Both icons sit on the same spot and their order is fixed: costIcon[0] is the coin and
    // costIcon[1] the gem.
    for (const char* icon : {"coin", "gem"})
        e->costIcon.push_back(UiBuild::AddPicture(s, cost, icon, GameArt::Icon(icon),
                                                  {{0.5f, 0.5f}, {-72, 0}, {44, 44}})
                                  ->gameObject);
    e->textCost = UiBuild::AddText(s, cost, "textCost", "", 32, kGold,
                                   {{0.5f, 0.5f}, {28, 0}, {150, 46}}, TextAnchor::MiddleLeft);
    e->objCost = cost;

    GameObject* ads = UiBuild::Node(s, go, "objAds", {{0.5f, 0}, {0, 52}, {220, 48}});
    UiBuild::AddPicture(s, ads, "Video", GameArt::Icon("video"), {{0.5f, 0.5f}, {-90, 0}, {38, 38}},
                        kOrange);
    e->textAdsFree = UiBuild::AddText(s, ads, "textAdsFree", "", 25, kOrange,
                                      {{0.5f, 0.5f}, {24, 0}, {176, 48}}, TextAnchor::MiddleLeft);
    // The videos watched, as a bar that fills along the tile's foot, inside its edge.
    GameObject* track = UiBuild::Node(s, ads, "Track", {{0.5f, 0}, {0, -12}, {190, 10}});
    // Decorations over the button give up raycasts so that a tap on them still reaches the tile.
    UiBuild::AddImage(track, nullptr, kTrack)->raycastTarget = false;
    GameObject* fill = UiBuild::Stretch(s, track, "sliderAds");
    ui::Image* fillImage = UiBuild::AddImage(fill, nullptr, kOrange, false);
    fillImage->raycastTarget = false;
    // sliderAds is a plain image rather than a slider; the Filled type lets its fill amount show
    // the progress.
    fillImage->type = ui::Image::Type::Filled;
    e->sliderAds = fillImage;
    e->objAds = ads;

    // The names are close: select marks a skin that is owned, while selected, below, marks the one
    // in use.
    GameObject* owned = UiBuild::Node(s, go, "select", {{0.5f, 0}, {0, 32}, {220, 46}});
    UiBuild::AddText(s, owned, "Label", "OWNED", 28, kMuted, {{0.5f, 0.5f}, {0, 0}, {220, 46}});
    e->select = owned;

    // Stretched over the whole tile and made last, so the green outline and its badge draw above
    // everything else in the entry.
    GameObject* inUse = UiBuild::Stretch(s, go, "selected");
    UiBuild::AddImage(inUse, Outline(), kGreen, true)->raycastTarget = false;
    GameObject* badge = UiBuild::Node(s, inUse, "Badge", {{0.5f, 0}, {0, 32}, {150, 44}});
    UiBuild::AddImage(badge, GameArt::Panel(), kGreen, true)->raycastTarget = false;
    UiBuild::AddText(s, badge, "Label", "IN USE", 26, kWhite, {{0.5f, 0.5f}, {0, 0}, {150, 44}});
    e->selected = inUse;
    return go;
}

// Makes the template on the first call and returns the same one afterwards. The static pointer
// keeps ownership, so callers must not delete the result.
const Template* SkinSlot() {
    static std::unique_ptr<Template> t;
    if (!t) t = std::make_unique<Template>(Template{"PanelBallSkinList", BuildSkinSlot});
    return t.get();
}

// Fills the panel with the skin table, the pictures and the entry template, and adds an empty area
// for the list. The entries themselves are not made here.
PanelBallSkin* BuildBallSkin(Scene& s, GameObject* canvas) {
    PanelBallSkin* panel =
        ProgressPanels::PanelFrame<PanelBallSkin>(s, canvas, "panelBallSkin", "BALL SKINS");
    panel->ballDatas = BallSkins::Table();
    // The pictures are made from the table just stored, so ballDatas has to be set first.
    panel->ballSprites = BallSkins::Pictures(panel->ballDatas);
    panel->pListSlot = SkinSlot();
    // Room for seven rows of four cells. The node is placed by its centre, so half the height is
    // added to the offset to keep the top edge 290 below the panel's top.
    float height = PanelBallSkin::kCellHeight * 7;
    panel->listTransform = UiBuild::Node(
        s, panel->gameObject, "listTransform",
        {{0.5f, 1}, {0, -290 - height * 0.5f}, {PanelBallSkin::kCellWidth * 4, height}});
    return panel;
}

// One free reward card: its picture, amount, and the video button that pays it.
CanvasGroup* FreeCard(Scene& s, GameObject* parent, const char* name, float y, const char* icon,
                      const char* title, const std::string& amount, Color color,
                      std::function<void()> click) {
    GameObject* card = UiBuild::Node(s, parent, name, {{0.5f, 1}, {0, y}, {920, 600}});
    UiBuild::AddImage(card, GameArt::Panel(), kCard, true)->raycastTarget = false;
    UiBuild::AddPicture(s, card, "Glow", ProgressArt::Haze(), {{0.5f, 1}, {0, -210}, {560, 420}},
                        {color.r, color.g, color.b, 0.45f});
    // Each row is x, y and size. The large middle picture comes last so that it overlaps the two
    // beside it.
    const float offsets[][3] = {{-95, -225, 130}, {95, -225, 130}, {0, -195, 170}};
    for (const auto& o : offsets)
        UiBuild::AddPicture(s, card, "Picture", GameArt::Icon(icon),
                            {{0.5f, 1}, {o[0], o[1]}, {o[2], o[2]}});
    UiBuild::AddText(s, card, "Title", title, 56, kWhite, {{0.5f, 1}, {0, -365}, {800, 70}});
    UiBuild::AddText(s, card, "Amount", amount, 46, kGold, {{0.5f, 1}, {0, -425}, {800, 60}});
    ButtonBase* b =
        FrameTemplates::AddButtonBase(s, card, "btnFree", {{0.5f, 0}, {0, 85}, {560, 120}}, kOrange,
                                      "video", "WATCH", std::move(click));
    // The group sits on the button, not on the card, so fading or blocking it leaves the picture
    // and the amount as they are.
    return b->gameObject->AddComponent<CanvasGroup>();
}

// Builds the two reward cards. A card's place in freeList equals the type its button passes to
// Click_Free, 0 for gems and 1 for coins, so a new card must keep both in step.
PanelShop* BuildShop(Scene& s, GameObject* canvas, std::function<void()> refresh) {
    PanelShop* shop = ProgressPanels::PanelFrame<PanelShop>(s, canvas, "panelShop", "SHOP");
    shop->refreshMyInfo = std::move(refresh);
    Ref<PanelShop> self = shop;
    // Makes one callback per reward type; each holds its own copy of the Ref and the number.
    auto click = [self](int type) {
        return [self, type] {
            if (PanelShop* p = self.Get()) p->Click_Free(type);
        };
    };
    UiBuild::AddText(s, shop->gameObject, "Info", "Watch a short video for a free reward.", 38,
                     kMuted, {{0.5f, 1}, {0, -330}, {1000, 60}});
    // The amount is written from freeGemValue now, so a later change to the value does not change
    // this text. The cards are 600 high and 640 apart, which leaves a gap of 40.
    shop->freeList.push_back(FreeCard(s, shop->gameObject, "FreeGem", -700, "gem", "FREE GEMS",
                                      "+" + std::to_string(shop->freeGemValue), kPink, click(0)));
    shop->freeList.push_back(FreeCard(s, shop->gameObject, "FreeCoin", -1340, "coin", "FREE COINS",
                                      "+" + std::to_string(shop->freeCoinValue), kGold, click(1)));
    return shop;
}

// A line of the statistics card: its caption on the left, the figure on the right.
Ref<Text> StatLine(Scene& s, GameObject* card, const char* name, const char* caption, int row) {
    // Rows are 92 apart, starting 70 below the card's top. Row 5 lands at -530, and its 70-high
    // text ends 35 above the foot of the 600-high card, so a seventh row would not fit.
    float y = -70.f - 92.f * static_cast<float>(row);
    UiBuild::AddText(s, card, std::string("Label") + name, caption, 38, kMuted,
                     {{0, 1}, {330, y}, {560, 70}}, TextAnchor::MiddleLeft);
    return UiBuild::AddText(s, card, name, "0", 42, kWhite, {{1, 1}, {-250, y}, {420, 70}},
                            TextAnchor::MiddleRight);
}

// Each button made here is centred in its parent, so those sharing a parent lie on top of each
// other and only one should be active at a time.
GameObject* IconButton(Scene& s, GameObject* parent, const char* name, Color color,
                       const char* icon, const char* label, std::function<void()> click) {
    return FrameTemplates::AddButtonBase(s, parent, name, {{0.5f, 0.5f}, {0, 0}, {460, 130}}, color,
                                         icon, label, std::move(click))
        ->gameObject;
}

// Builds the profile page with its two modes: the icon strip with its buttons, and the player's
// details. Both are made here together; switching between them is left to PanelMyPage and the
// strip, which are joined by the setInfoGroup callback.
PanelMyPage* BuildMyPage(Scene& s, GameObject* canvas, std::function<void()> refresh) {
    PanelMyPage* page =
        ProgressPanels::PanelFrame<PanelMyPage>(s, canvas, "panelMyPage", "PROFILE");
    page->refreshMyInfo = std::move(refresh);
    GameObject* go = page->gameObject;
    Ref<PanelMyPage> self = page;

    // The strip: a frame at the centre, the row of icons behind it, and the whole width taking
    // the swipes.
    GameObject* strip =
        UiBuild::Node(s, go, "panelMyPageScroll", {{0.5f, 1}, {0, -500}, {1080, 400}});
    // A fully transparent image still takes touches, so a swipe that starts between two icons is
    // caught as well.
    UiBuild::AddImage(strip, nullptr, {0, 0, 0, 0});
    PanelMyPageScroll* scroll = strip->AddComponent<PanelMyPageScroll>();
    page->panelMyPageScroll = scroll;
    scroll->setInfoGroup = [self](bool value) {
        if (PanelMyPage* p = self.Get()) p->SetInfoGroup(value);
    };
    // Made before the row so that the icons pass in front of it.
    ui::Image* frame = UiBuild::AddPicture(s, strip, "centreFrame", ProgressArt::Ring(),
                                           {{0.5f, 0.5f}, {0, 0}, {400, 400}}, {1, 1, 1, 0.25f});
    scroll->centreFrame = frame->gameObject;
    // The row is only a carrier, so its size does not matter. Its icons all start at its centre,
    // as the loop below gives them no positions.
    GameObject* row = UiBuild::Node(s, strip, "row", {{0.5f, 0.5f}, {0, 0}, {10, 10}});
    scroll->row = row->GetComponent<RectTransform>();
    const auto& offers = ProfileIcons::Offers();
    // contents is filled in offer order, so an entry's index is also its icon number. Skipping or
    // reordering an entry would pair icons with the wrong number.
    for (size_t i = 0; i < offers.size(); ++i) {
        GameObject* icon =
            UiBuild::Node(s, row, "icon" + std::to_string(i), {{0.5f, 0.5f}, {0, 0}, {300, 300}});
        PanelMyPageScrollContent* c = icon->AddComponent<PanelMyPageScrollContent>();
        // The ring's inner edge is 66/160 of its width, about 153 at size 372, so it clears the
        // picture's radius of 145 and shows as a frame around it. It starts hidden.
        GameObject* sel = UiBuild::Node(s, icon, "selectFrame", {{0.5f, 0.5f}, {0, 0}, {372, 372}});
        UiBuild::AddImage(sel, ProgressArt::Ring(), kGold)->raycastTarget = false;
        sel->SetActive(false);
        UiBuild::AddPicture(s, icon, "Picture", ProfileIcons::Picture(static_cast<int>(i)),
                            {{0.5f, 0.5f}, {0, 0}, {290, 290}});
        // What is not owned yet carries a padlock and its price on its foot.
        GameObject* badge = UiBuild::Node(s, icon, "badge", {{0.5f, 0}, {0, 10}, {230, 64}});
        UiBuild::AddImage(badge, GameArt::Panel(), {0.06f, 0.05f, 0.13f, 0.88f}, true)
            ->raycastTarget = false;
        UiBuild::AddPicture(s, badge, "lock", ProgressArt::Lock(),
                            {{0.5f, 0.5f}, {-78, 0}, {44, 44}}, kGold);
        // Any type other than Gem or Ads gets the coin icon. A video offer shows FREE below in
        // place of its cost.
        const char* currency = offers[i].costType == CostType::Gem   ? "gem"
                               : offers[i].costType == CostType::Ads ? "video"
                                                                     : "coin";
        UiBuild::AddPicture(s, badge, "currency", GameArt::Icon(currency),
                            {{0.5f, 0.5f}, {-30, 0}, {40, 40}});
        UiBuild::AddText(s, badge, "price",
                         offers[i].costType == CostType::Ads
                             ? std::string("FREE")
                             : Utility::ChangeThousandsSeparator(offers[i].cost),
                         36, kGold, {{0.5f, 0.5f}, {52, 0}, {120, 60}}, TextAnchor::MiddleLeft)
            ->raycastTarget = false;
        // The badge and the offer are copied into the content component, so the strip can work
        // from contents without going back to the offer table.
        c->badge = badge;
        c->costType = offers[i].costType;
        c->cost = offers[i].cost;
        scroll->contents.push_back(c);
    }

    // Icon mode's buttons, where the change button sits in info mode.
    GameObject* buttons = UiBuild::Node(s, go, "iconButtons", {{0.5f, 1}, {0, -790}, {1000, 200}});
    page->iconButtons = buttons;
    Ref<PanelMyPageScroll> strip_ = scroll;
    // Turns a method of the strip into a click callback, so the buttons below only name the method
    // to call.
    auto onScroll = [strip_](void (PanelMyPageScroll::*f)()) {
        return [strip_, f] {
            if (PanelMyPageScroll* p = strip_.Get()) (p->*f)();
        };
    };
    scroll->btnSelect = IconButton(s, buttons, "btnSelect", kGreen, "check", "SELECT",
                                   onScroll(&PanelMyPageScroll::Click_Select));
    // This button only shows a state: it has no callback and is not interactable.
    GameObject* inUse =
        IconButton(s, buttons, "btnSelected", {0.3f, 0.42f, 0.36f, 1}, "check", "IN USE", {});
    inUse->GetComponent<Button>()->interactable = false;
    scroll->btnSelected = inUse;
    // Icon and label are left blank because the loop below adds its own, larger ones. All three
    // buy buttons call the same Click_Buy, which is not told which of them was pressed.
    scroll->btnBuyCoin = IconButton(s, buttons, "btnBuyCoin", kViolet, "", "",
                                    onScroll(&PanelMyPageScroll::Click_Buy));
    scroll->btnBuyGem = IconButton(s, buttons, "btnBuyGem", kViolet, "", "",
                                   onScroll(&PanelMyPageScroll::Click_Buy));
    // The first letter of the icon name picks the field for the label: "coin" goes to textCostCoin
    // and "gem" to textCostGem. Another currency starting with c would overwrite the coin label.
    for (auto [btn, iconName] :
         {std::pair{scroll->btnBuyCoin.Get(), "coin"}, {scroll->btnBuyGem.Get(), "gem"}}) {
        // The currency's icon, then the figure, with air between them.
        UiBuild::AddPicture(s, btn, "Icon", GameArt::Icon(iconName),
                            {{0.5f, 0.5f}, {-135, 0}, {84, 84}});
        Ref<Text> label =
            UiBuild::AddText(s, btn, "textCost", "", 56, kWhite,
                             {{0.5f, 0.5f}, {50, 0}, {240, 100}}, TextAnchor::MiddleLeft);
        (iconName[0] == 'c' ? scroll->textCostCoin : scroll->textCostGem) = label;
    }
    scroll->btnBuyAds = IconButton(s, buttons, "btnBuyAds", kOrange, "video", "FREE",
                                   onScroll(&PanelMyPageScroll::Click_Buy));
    scroll->textAds = UiBuild::AddText(s, scroll->btnBuyAds.Get(), "textAds", "", 30, kWhite,
                                       {{0.5f, 0}, {0, 20}, {400, 40}});
    UiBuild::AddText(s, buttons, "Hint", "Swipe to see every icon", 34, kMuted,
                     {{0.5f, 0.5f}, {0, -110}, {800, 50}});

    page->btnChange =
        FrameTemplates::AddButtonBase(s, go, "btnChange", {{0.5f, 1}, {0, -728}, {360, 90}},
                                      kViolet, "", "CHANGE ICON",
                                      [self] {
                                          if (PanelMyPage* p = self.Get()) p->Click_ChangeIcon();
                                      })
            ->gameObject;

    // Info mode: the name, the level, the best game and the statistics.
    GameObject* info = UiBuild::Node(s, go, "myInfoGroup", {{0.5f, 0}, {0, 565}, {1080, 1130}});
    page->myInfoGroup = info->AddComponent<CanvasGroup>();
    // Clear of the change button above it.
    GameObject* who = UiBuild::Stretch(s, info, "identity");
    // A second group inside myInfoGroup, so the name and level can be faded apart from the
    // statistics.
    page->identityGroup = who->AddComponent<CanvasGroup>();
    page->textName = UiBuild::AddText(s, who, "textName", "Guest", 70, kWhite,
                                      {{0.5f, 1}, {0, -64}, {900, 90}});
    UiBuild::AddPicture(s, who, "Medal", ProgressArt::LevelMedal(),
                        {{0.5f, 1}, {-300, -150}, {100, 100}});
    // Made after the medal, so the figure is drawn on it.
    page->textLevel = UiBuild::AddText(s, who, "textLevel", "1", 44, kWhite,
                                       {{0.5f, 1}, {-300, -152}, {90, 60}});
    page->sliderExpBar = UiBuild::AddBar(s, who, "sliderExpBar",
                                         {{0.5f, 1}, {60, -150}, {560, 36}}, kTrack, kExp, 5);
    GameObject* best = UiBuild::Node(s, info, "Best", {{0.5f, 1}, {0, -265}, {920, 120}});
    UiBuild::AddImage(best, GameArt::Panel(), kCard, true)->raycastTarget = false;
    UiBuild::AddPicture(s, best, "Trophy", GameArt::Icon("trophy"), {{0, 0.5f}, {70, 0}, {76, 76}},
                        kGold);
    page->textBestScore =
        UiBuild::AddText(s, best, "textBestScore", "0", 60, kGold, {{0, 0.5f}, {330, 0}, {400, 90}},
                         TextAnchor::MiddleLeft);
    page->textTurn = UiBuild::AddText(s, best, "textTurn", "TURN 0", 42, kMuted,
                                      {{1, 0.5f}, {-170, 0}, {300, 70}}, TextAnchor::MiddleRight);
    // Spans -355 to -955, which leaves 30 to the best-score card above and 30 to the account
    // button below. A taller card needs both moved.
    GameObject* card = UiBuild::Node(s, info, "Stats", {{0.5f, 1}, {0, -655}, {920, 600}});
    UiBuild::AddImage(card, GameArt::Panel(), kCard, true)->raycastTarget = false;
    // The last argument is the row, counted from 0 at the top.
    page->textCountPlay = StatLine(s, card, "textCountPlay", "Games played", 0);
    page->textCountBreakBricks = StatLine(s, card, "textCountBreakBricks", "Bricks broken", 1);
    page->textCountAllClear = StatLine(s, card, "textCountAllClear", "All clears", 2);
    page->textCountLuckyBonus = StatLine(s, card, "textCountLuckyBonus", "Lucky bonuses", 3);
    page->textCountHighestCombo = StatLine(s, card, "textCountHighestCombo", "Top combos", 4);
    page->adsWathced = StatLine(s, card, "adsWathced", "Videos watched", 5);
    FrameTemplates::AddButtonBase(s, info, "btnLogout", {{0.5f, 1}, {0, -1035}, {420, 100}}, kTile,
                                  "return", "ACCOUNT", [self] {
                                      if (PanelMyPage* p = self.Get()) p->LogoutBTN();
                                  });
    return page;
}

// Builds the popup once for both skins and icons; whoever opens it chooses which picture and price
// to show.
PopupBuy* BuildPopupBuy(Scene& s, GameObject* canvas) {
    GameObject* go = UiBuild::Stretch(s, canvas, "_PopupBuy");
    PopupBuy* popup = go->AddComponent<PopupBuy>();
    popup->canvasGroup = go->AddComponent<CanvasGroup>();
    // The dark backdrop covers the whole canvas and keeps its raycasts, so touches do not reach
    // the panels behind the popup.
    UiBuild::AddImage(go, nullptr, {0.03f, 0.02f, 0.08f, 0.75f});
    GameObject* box = UiBuild::Node(s, go, "popup", {{0.5f, 0.5f}, {0, 0}, {760, 820}});
    UiBuild::AddImage(box, GameArt::Panel(), kCard, true);
    popup->popup = box;
    popup->textTitle = UiBuild::AddText(s, box, "textTitle", "Get?", 64, kWhite,
                                        {{0.5f, 1}, {0, -100}, {700, 110}});
    UiBuild::AddPicture(s, box, "Glow", ProgressArt::Haze(), {{0.5f, 0.5f}, {0, 40}, {560, 560}},
                        {1, 0.85f, 0.4f, 0.4f});
    // The ball and the icon picture share the same centre, so only one of them should be shown for
    // a given purchase.
    GameObject* ball = UiBuild::Node(s, box, "ballSkinGroup", {{0.5f, 0.5f}, {0, 40}, {300, 300}});
    popup->ballSkinGroup = ball;
    popup->imageBall =
        UiBuild::AddPicture(s, ball, "imageBall", nullptr, {{0.5f, 0.5f}, {0, 0}, {240, 240}});
    popup->imageIcon =
        UiBuild::AddPicture(s, box, "imageIcon", nullptr, {{0.5f, 0.5f}, {0, 40}, {300, 300}});
    // Pushed in number order, so spriteIcon can be indexed directly with an icon number.
    for (int i = 0; i < GameData::kIconCount; ++i)
        popup->spriteIcon.push_back(ProfileIcons::Picture(i));
    popup->spriteCoin.push_back(GameArt::Icon("coin"));
    popup->spriteGem.push_back(GameArt::Icon("gem"));
    // The price between the picture and the buttons: the currency's icon and the figure.
    GameObject* coins = UiBuild::Node(s, box, "coinGroup", {{0.5f, 0}, {0, 250}, {400, 80}});
    popup->coinGroup = coins;
    popup->imageCoin = UiBuild::AddPicture(s, coins, "imageCoin", GameArt::Icon("coin"),
                                           {{0.5f, 0.5f}, {-70, 0}, {70, 70}});
    popup->textValue = UiBuild::AddText(s, coins, "textValue", "", 56, kGold,
                                        {{0.5f, 0.5f}, {90, 0}, {240, 80}}, TextAnchor::MiddleLeft);
    Ref<PopupBuy> self = popup;
    FrameTemplates::AddButtonBase(s, box, "btnCancel", {{0.5f, 0}, {-180, 120}, {320, 130}},
                                  kViolet, "", "CANCEL", [self] {
                                      if (PopupBuy* p = self.Get()) p->UIReset();
                                  });
    // OK has no action at this point, unlike CANCEL; it is kept in buttonOK so that one can be set
    // for each purchase.
    popup->buttonOK = FrameTemplates::AddButtonBase(
        s, box, "buttonOK", {{0.5f, 0}, {180, 120}, {320, 130}}, kGreen, "", "OK", {});
    // Hidden only once the whole tree is built; it has to be activated to be seen.
    go->SetActive(false);
    return popup;
}

}  // namespace

namespace ProgressPanels {

// Builds everything into the given canvas and returns plain pointers to the four components.
Built Build(Scene& s, GameObject* canvas, std::function<void()> refreshMyInfo) {
    Built b;
    // The profile page gets a copy of the callback and the shop, further down, takes the original
    // by move. Swapping the two would hand the page an emptied function.
    b.myPage = BuildMyPage(s, canvas, refreshMyInfo);
    b.ballSkin = BuildBallSkin(s, canvas);
    b.shop = BuildShop(s, canvas, std::move(refreshMyInfo));
    // Made last, so it draws over the panels that open it.
    b.popupBuy = BuildPopupBuy(s, canvas);
    // These links can only be made here, since the popup does not exist while the panels are being
    // built.
    b.ballSkin->_PopupBuy = b.popupBuy;
    b.myPage->panelMyPageScroll->_PopupBuy = b.popupBuy;
    return b;
}

}  // namespace ProgressPanels
