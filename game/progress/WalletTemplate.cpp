#include "WalletTemplate.h"

#include <memory>

#include "CanvasGroup.h"
#include "CoinGem.h"
#include "CommonUI.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "Resources.h"
#include "UiBuild.h"

using namespace engine;
using UiBuild::Place;

namespace {

// One pill of the wallet: the currency's icon on the left end, the balance right of it.
Text* Pill(Scene& s, GameObject* parent, const char* name, const char* icon, float y) {
    GameObject* pill = UiBuild::Node(s, parent, name, {{1, 1}, {-210, y}, {420, 88}});
    UiBuild::AddImage(pill, GameArt::Panel(), {0.06f, 0.05f, 0.13f, 0.72f}, true)->raycastTarget =
        false;
    GameObject* ic = UiBuild::Node(s, pill, "Icon", {{0, 0.5f}, {44, 0}, {96, 96}});
    ui::Image* img = UiBuild::AddImage(ic, GameArt::Icon(icon), {1, 1, 1, 1});
    img->preserveAspect = true;
    img->raycastTarget = false;
    Text* t =
        UiBuild::AddText(s, pill, std::string("text") + (icon[0] == 'c' ? "Coin" : "Gem"), "0", 42,
                         {1, 1, 1, 1}, {{0.5f, 0.5f}, {45, 0}, {310, 80}}, TextAnchor::MiddleRight);
    t->raycastTarget = false;
    return t;
}

GameObject* Build(Scene& s) {
    GameObject* root = FrameTemplates::CommonUI()->build(s);
    ::CommonUI* ui = root ? root->GetComponent<::CommonUI>() : nullptr;
    GameObject* slot = ui ? ui->_CoinGem.Get() : nullptr;
    if (!slot) return root;
    // The slot fills the screen; the wallet sits in its top right corner and scales about it.
    RectTransform* rt = slot->GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {1, 1};
    rt->pivot = {1, 1};
    rt->anchoredPosition = {-24, -36};
    rt->sizeDelta = {420, 210};
    slot->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    CoinGem* wallet = slot->AddComponent<CoinGem>();
    wallet->textCoin = Pill(s, slot, "Coin", "coin", -50);
    wallet->textGem = Pill(s, slot, "Gem", "gem", -152);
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
