/*
 * Adds the wallet to the frame's shared UI. Build runs the frame's own template first, finds the
 * wallet slot through its CommonUI component, and fills it with a coin and a gem pill driven by a
 * CoinGem. The pills come before the fly-in, which needs their icons as targets. Templates are
 * made on first use and kept in statics, so the raw pointers handed out stay valid while the
 * program runs.
 */
#include "progress/WalletTemplate.h"

#include <map>
#include <memory>
#include <string>

#include "core/Resources.h"
#include "frame/CommonUI.h"
#include "frame/FrameTemplates.h"
#include "frame/GameArt.h"
#include "frame/UiBuild.h"
#include "progress/CoinGem.h"
#include "progress/GetItem.h"
#include "ui/CanvasGroup.h"

using namespace engine;
using UiBuild::Place;

namespace {

// One pill of the wallet: the currency's icon on the left end, the balance right of it.
Text* Pill(Scene& s, GameObject* parent, const char* name, const char* icon, float y,
           GameObject** iconObject) {
    GameObject* pill = UiBuild::Node(s, parent, name, {{1, 1}, {-210, y}, {420, 88}});
    UiBuild::AddImage(pill, GameArt::Panel(), {0.06f, 0.05f, 0.13f, 0.72f}, true)->raycastTarget =
        false;
    // At 96 units the icon is taller than the 88-unit pill and stands out by 4 above and below.
    GameObject* ic = UiBuild::Node(s, pill, "Icon", {{0, 0.5f}, {44, 0}, {96, 96}});
    *iconObject = ic;
    ui::Image* img = UiBuild::AddImage(ic, GameArt::Icon(icon), {1, 1, 1, 1});
    img->preserveAspect = true;
    img->raycastTarget = false;
    // The object's name depends on the icon's first letter: "coin" gives "textCoin", anything else
    // "textGem". The box covers 100 to 410 of the pill's 420, clear of the icon, which ends at 92.
    Text* t =
        UiBuild::AddText(s, pill, std::string("text") + (icon[0] == 'c' ? "Coin" : "Gem"), "0", 42,
                         {1, 1, 1, 1}, {{0.5f, 0.5f}, {45, 0}, {310, 80}}, TextAnchor::MiddleRight);
    t->raycastTarget = false;
    return t;
}

// A flying coin or gem of the fly-in, kept in a pool.
const Template* FlyingIcon(const char* icon) {
    static std::map<std::string, std::unique_ptr<Template>> made;
    // The first request for an icon inserts an empty pointer, which the test below then fills;
    // later requests get the same template.
    std::unique_ptr<Template>& t = made[icon];
    if (!t) {
        std::string name = std::string("Item_") + icon;
        // The builder runs later than this call, so it captures its own string copies and not the
        // caller's pointer.
        t = std::make_unique<Template>(
            Template{name, [name, icon = std::string(icon)](Scene& s) {
                         GameObject* go = UiBuild::Node(s, nullptr, name, {{0, 1}, {}, {84, 84}});
                         ui::Image* img = UiBuild::AddImage(go, GameArt::Icon(icon), {1, 1, 1, 1});
                         img->raycastTarget = false;
                         img->preserveAspect = true;
                         return go;
                     }});
    }
    return t.get();
}

// The fly-in: its icons fly over everything else of the shared UI, into the wallet's icons.
void BuildFlyIn(GameObject* fly, GameObject* coinIcon, GameObject* gemIcon) {
    fly->transform.SetAsLastSibling();
    GetItem* item = fly->AddComponent<GetItem>();
    item->posCoin = coinIcon;
    item->posGem = gemIcon;
    // Both GetItemObjects sit on the same object, so they are told apart by itemGetType and by the
    // two fields set at the end.
    GetItemObject* coin = fly->AddComponent<GetItemObject>();
    coin->itemGetType = ItemGetType::Coin;
    coin->pItem = FlyingIcon("coin");
    GetItemObject* gem = fly->AddComponent<GetItemObject>();
    gem->itemGetType = ItemGetType::Gem;
    gem->pItem = FlyingIcon("gem");
    item->_itemCoin = coin;
    item->_itemGem = gem;
}

GameObject* Build(Scene& s) {
    GameObject* root = FrameTemplates::CommonUI()->build(s);
    ::CommonUI* ui = root ? root->GetComponent<::CommonUI>() : nullptr;
    GameObject* slot = ui ? ui->_CoinGem.Get() : nullptr;
    // A null root, a missing component and an empty slot all end here, and the UI goes back
    // without wallet or fly-in.
    if (!slot) return root;
    // The slot fills the screen; the wallet sits in its top right corner and scales about it.
    RectTransform* rt = slot->GetComponent<RectTransform>();
    // With anchors and pivot all in the top right corner, the position is that corner's inset, 24
    // in and 36 down, and sizeDelta is the actual size.
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->anchoredPosition = {-24, -36};
    rt->sizeDelta = {420, 210};
    // Covers the whole slot, so touches pass through the wallet to what lies beneath it.
    slot->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    CoinGem* wallet = slot->AddComponent<CoinGem>();
    GameObject *coinIcon = nullptr, *gemIcon = nullptr;
    // The pills are 88 high around -50 and -152, so they cover -6 to -94 and -108 to -196: 14
    // apart and inside the slot's 210.
    wallet->textCoin = Pill(s, slot, "Coin", "coin", -50, &coinIcon);
    wallet->textGem = Pill(s, slot, "Gem", "gem", -152, &gemIcon);
    if (GameObject* fly = ui->_GetItem.Get()) BuildFlyIn(fly, coinIcon, gemIcon);
    return root;
}

}  // namespace

namespace WalletTemplate {

const Template* CommonUI() {
    static std::unique_ptr<Template> t;
    if (!t) t = std::make_unique<Template>(Template{"CommonUI", Build});
    return t.get();
}

void Register() {
    Resources::Register("CommonUI", CommonUI());
}

}  // namespace WalletTemplate
