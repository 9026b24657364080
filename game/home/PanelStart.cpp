/*
 * Offers to resume a saved game from the home screen, or starts play at once when the saved turn
 * is too low for an offer. Opening stores the halved turn and score, grows and fades the panel in
 * and hides the home UI. Replay shows a rewarded video and resumes only if it finishes; closing
 * fades the panel out and brings the home UI back. Replay and close share isClick, so while one is
 * under way neither can start again.
 */
#include "PanelStart.h"

#include "ADManager.h"
#include "CtrHome.h"
#include "Data.h"
#include "GameData.h"
#include "GameObject.h"
#include "PlayManager.h"
#include "SoundList.h"
#include "SoundManager.h"
#include "Tweens.h"
#include "UiTweens.h"
#include "Utility.h"

using namespace engine;

namespace {
void Effect(std::string_view clip) {
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayEffect(clip, 1);
}
}  // namespace

// Sets the state SetPanelStart animates from: transparent and at 0.9 scale. Tweens are killed
// first, or a running one would overwrite these values.
void PanelStart::UIReset() {
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::Kill(g);
        g->alpha = 0;
    }
    Tweens::Kill(gameObject);
    gameObject->transform.localScale = {0.9f, 0.9f, 1};
}

void PanelStart::SetPanelStart() {
    if (GameData::Save_Turn() < kOfferTurn) {
        Click_Play();
        return;
    }
    if (ui::Image* light = replayLight.Get()) {
        // Full alpha first, then an endless fade to 0 and back; killing the old loop keeps a
        // reopening from running two at once.
        Tweens::Kill(light);
        light->color.a = 1;
        UiTweens::Fade(light, 0, 0.5f).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
    }
    // The same stored values as the last game's turn and score: every opening halves them again.
    GameData::Save_Turn(GameData::Turn() / 2);
    GameData::Save_Score(GameData::Score() / 2);
    // Captions large enough to read on a small phone, figures grouped as everywhere else.
    if (Text* t = textTurnScore.Get())
        t->text = std::string(kCaptionOpen) + "TURN" + kCaptionClose +
                  Utility::ChangeThousandsSeparator(GameData::Save_Turn()) + "   " + kCaptionOpen +
                  "SCORE" + kCaptionClose +
                  Utility::ChangeThousandsSeparator(GameData::Save_Score());
    gameObject->SetActive(true);
    Tweens::Kill(gameObject);
    Tweens::Scale(gameObject, 1, 0.2f).SetEase(Ease::OutBack);
    if (CanvasGroup* g = canvasGroup.Get()) {
        Tweens::Kill(g);
        UiTweens::Fade(g, 1, 0.2f).SetEase(Ease::OutCubic);
    }
    if (CtrHome* home = CtrHome::Current()) home->SetHomeUI(false);
}

void PanelStart::Click_Play() {
    if (PlayManager* pm = PlayManager::Instance()) pm->LoadScene(Data::scene_play);
    Effect(SoundList::sound_home_btn_start);
    Effect(SoundList::sound_common_btn_in);
    Effect(SoundList::sound_play_sfx_in);
}

void PanelStart::Click_Replay() {
    if (isClick) return;
    isClick = true;
    Ref<PanelStart> self = this;
    auto done = [self](ShowAction result) {
        PanelStart* p = self.Get();
        if (!p) return;
        if (result == ShowAction::Finished) {
            // Set before Click_Play asks for the play scene. isClick stays true on this path, so a
            // second press does nothing.
            if (PlayManager* pm = PlayManager::Instance()) pm->isSaveGameStart = true;
            p->Click_Play();
        } else {
            p->isClick = false;
        }
    };
    // With no ads manager the result counts as failed right away; otherwise isClick would stay set
    // and block Close too.
    if (ADManager* ads = ADManager::Instance())
        ads->ShowRewardedVideo(done);
    else
        done(ShowAction::failed);
}

void PanelStart::Close() {
    if (isClick) return;
    isClick = true;
    CanvasGroup* g = canvasGroup.Get();
    // Stops an opening fade that is still running and would pull the alpha back to 1.
    if (g) Tweens::Kill(g);
    Effect(SoundList::sound_common_btn_close);
    Ref<PanelStart> self = this;
    auto hidden = [self] {
        PanelStart* p = self.Get();
        if (!p) return;
        p->isClick = false;
        p->gameObject->SetActive(false);
        p->gameObject->transform.localScale = {0.9f, 0.9f, 1};
    };
    // Without a group there is no fade to wait for, so the panel is hidden and isClick released at
    // once.
    if (g)
        UiTweens::Fade(g, 0, 0.2f).SetEase(Ease::OutCubic).OnComplete(hidden);
    else
        hidden();
    if (CtrHome* home = CtrHome::Current()) home->SetHomeUI(true);
}

void PanelStart::Fields(FieldVisitor& v) {
    v.Field("isClick", isClick);
}
