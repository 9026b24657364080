/*
 * Builds the popup's node tree in code and later resizes its box. Build hangs the parts under the
 * box, stores pointers to several of them in the PopupContinue and wires both buttons to it; Fit
 * reads the continue button's active flag to choose the height. The texts are placed from the
 * box's top edge and the buttons from its bottom, so a change of height alone opens or closes the
 * gap between them.
 */
#include "ContinueLayout.h"

#include "CanvasGroup.h"
#include "FrameTemplates.h"
#include "GameArt.h"
#include "GameData.h"
#include "Palette.h"
#include "PopupContinue.h"
#include "RectTransform.h"
#include "Ref.h"
#include "UiBuild.h"
#include "Utility.h"

using namespace engine;
using namespace Palette;

namespace ContinueLayout {

namespace {
const Color kDecline{0.3f, 0.26f, 0.5f, 1};
// Full height with the continue button; without it 1180 - 300 = 880 remains.
const float kBoxHeight = 1180;
// The continue button and its line above it: the box gives this up once the offer is gone.
const float kContinueBand = 300;
}  // namespace

PopupContinue* Build(Scene& s, GameObject* canvas) {
    GameObject* root = UiBuild::Stretch(s, canvas, "PopupContinue");
    PopupContinue* popup = root->AddComponent<PopupContinue>();
    popup->canvasGroup = root->AddComponent<CanvasGroup>();
    // The dim layer takes every press that misses the box, so the field stays untouched.
    UiBuild::AddImage(root, nullptr, {0.04f, 0.03f, 0.1f, 0.8f});

    GameObject* box = UiBuild::Node(s, root, "popupBg", {{0.5f, 0.5f}, {0, 40}, {860, kBoxHeight}});
    UiBuild::AddImage(box, GameArt::Panel(), kPopup, true);
    popup->popupBg = box;
    UiBuild::AddText(s, box, "Title", "GAME OVER", 84, kWhite, {{0.5f, 1}, {0, -110}, {780, 110}});
    popup->textTurn = UiBuild::AddText(s, box, "textTurn", "Turn 1", 48, kMuted,
                                       {{0.5f, 1}, {0, -210}, {780, 70}});
    UiBuild::AddText(s, box, "LabelScore", "SCORE", 36, kMuted, {{0.5f, 1}, {0, -320}, {780, 50}});
    popup->textScore =
        UiBuild::AddText(s, box, "textScore", "0", 110, kWhite, {{0.5f, 1}, {0, -410}, {780, 130}});
    // The best score is read once, while building; a later record does not change this text by
    // itself.
    popup->textBest = UiBuild::AddText(
        s, box, "textBest", "BEST " + Utility::ChangeThousandsSeparator(GameData::BestScore()), 36,
        kMuted, {{0.5f, 1}, {0, -510}, {780, 50}});

    // The button handlers go through a Ref and check it, so a press does nothing once the Ref is
    // empty.
    Ref<PopupContinue> self = popup;
    ButtonBase* cont =
        FrameTemplates::AddButtonBase(s, box, "buttonContinue", {{0.5f, 0}, {0, 330}, {680, 170}},
                                      kGreen, "", "CONTINUE", [self] {
                                          if (PopupContinue* p = self.Get()) p->Click_Continue();
                                      });
    popup->buttonContinue = cont->gameObject;
    // The advertisement mark: a continue costs one video.
    GameObject* icon =
        UiBuild::Node(s, cont->gameObject, "iconAds", {{0, 0.5f}, {80, 0}, {90, 90}});
    // With raycastTarget off, a press on the mark reaches the button under it.
    UiBuild::AddImage(icon, GameArt::Icon("video"), kWhite)->raycastTarget = false;
    popup->iconAds = icon;
    UiBuild::AddText(s, cont->gameObject, "LabelContinue",
                     "Watch a video to clear four rows and play on", 32, kMuted,
                     {{0.5f, 1}, {0, 45}, {780, 50}});

    ButtonBase* decline =
        FrameTemplates::AddButtonBase(s, box, "btnNoThanks", {{0.5f, 0}, {0, 140}, {420, 120}},
                                      kDecline, "", "NO THANKS", [self] {
                                          if (PopupContinue* p = self.Get()) p->Click_NoThanks();
                                      });
    popup->btnNoThanks = decline->gameObject;

    // Hidden last, once the whole tree is in place; CtrGame::GameOver opens it.
    root->SetActive(false);
    return popup;
}

void Fit(PopupContinue& popup) {
    RectTransform* box = popup.popupBg ? popup.popupBg->GetComponent<RectTransform>() : nullptr;
    if (!box) return;
    // activeSelf is the button's own flag, so the choice holds even while the popup root is
    // inactive. Fit has to be called again after the button is switched, as nothing here follows
    // that change.
    bool offer = popup.buttonContinue && popup.buttonContinue->activeSelf();
    box->sizeDelta.y = offer ? kBoxHeight : kBoxHeight - kContinueBand;
}

}  // namespace ContinueLayout
