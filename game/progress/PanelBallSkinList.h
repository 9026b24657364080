#pragma once
// One skin of the ball-skin panel: its picture, name and state (equipped, owned, price, or the
// videos still to watch), and what a tap on it does: equip, or buy.
#include <string>
#include <vector>

#include "BallSkinData.h"
#include "Button.h"
#include "Component.h"
#include "GameObject.h"
#include "Image.h"
#include "Ref.h"
#include "Routine.h"
#include "Text.h"

class PanelBallSkin;

class PanelBallSkinList : public engine::Component {
public:
    void SetList();
    // The caption of a skin bought with videos: "FREE" and how many are still to watch.
    static std::string AdsCaption(int videosLeft);
    void Click_List();
    void Select();
    void UnSelect();
    void Buy();
    // Confirmed in the purchase popup: pay and unlock.
    void BuySuccess();
    // Records ownership on the device and in the server's string, and reports the string.
    void BallUnlockByID();
    // A purchase while logged in goes to the server first (`type` 0 gems, 1 coins, with the
    // price negated in its currency) and is applied only once the server was reached; otherwise
    // the request's error shows and nothing changes.
    engine::Routine senddata(int type, int gem, int coin);

    void Fields(engine::FieldVisitor& v) override;

    std::vector<engine::Ref<engine::GameObject>> costIcon;
    engine::Ref<engine::Text> textCost;
    engine::Ref<engine::Text> textName;
    engine::Ref<engine::Text> textAdsFree;
    bool isSelect = false;
    engine::Ref<engine::GameObject> selected;
    engine::Ref<engine::GameObject> select;
    engine::Ref<engine::GameObject> objCost;
    engine::Ref<engine::GameObject> objAds;
    engine::Ref<engine::ui::Image> imageBall;
    engine::Ref<engine::ui::Image> sliderAds;
    // The padlock on a skin not owned yet, whose picture is dimmed too.
    engine::Ref<engine::GameObject> lockBadge;
    BallSkinData ballSkinData;
    int adsvalue = 3;

    // The skin's glow and streak in play, shown around and behind its picture.
    engine::Ref<engine::ui::Image> glow;
    std::vector<engine::Ref<engine::ui::Image>> streak;
    // The panel that made the entry, and the entry's own button (wired once).
    engine::Ref<PanelBallSkin> panel;
    engine::Ref<engine::Button> button;

private:
    // Pays on the device and unlocks: the logged-out purchase, and a reached server report.
    void Pay();
    bool wired = false;
};
