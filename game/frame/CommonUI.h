#pragma once
// The shared UI overlay, one for the whole run: made with PlayManager from the "CommonUI" template
// and kept under it, so a toast or a fade survives scene loads. It carries the toast, the
// full-screen fade, the slots of the wallet display and the coin fly-in, a loading overlay, and
// the object whose EventSystem switches UI input on and off.
#include <string>
#include <vector>

#include "CanvasGroup.h"
#include "Component.h"
#include "Image.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Text.h"

class CommonUI : public engine::Component {
public:
    // Anchored y of the toast panel: above the top edge, and in place under the top row of the
    // screen, so it never hides the wallet (a reward counting up in it) or the info box.
    static constexpr float kToastHidden = 200;
    static constexpr float kToastShown = -240;

    // Show `info` (rich text) for `time` seconds of real time, replacing any toast on screen.
    void SetToast(const std::string& info, float time);
    // Cover the screen with the fade image, and uncover it (then the image is hidden).
    void FadeOut(float time);
    void FadeIn(float time);
    // Toast off screen and loading overlay transparent and hidden, at once.
    void UIReset();
    // UI input on or off for the whole game (PlayManager::IsTouch).
    void SetTouch(bool value);
    // The canvas draws in screen space over whatever camera the scene has, so there is nothing to
    // re-point when a scene loads.
    void PointAtMainCamera() {}

    void Awake() override;
    void Start() override;
    void Fields(engine::FieldVisitor& v) override;

    // Every toast of the run, in order (the headless dump lists them).
    static std::vector<std::string>& ToastLog();

    engine::Ref<engine::Text> textToast;
    engine::Ref<engine::RectTransform> toast;
    // Left empty here; the wallet display and the fly-in are built into these slots later.
    engine::Ref<engine::GameObject> _GetItem;
    engine::Ref<engine::GameObject> _CoinGem;
    engine::Ref<engine::ui::Image> fade;
    engine::RoutineHandle toastRoutine;
    engine::Ref<engine::GameObject> eventSystem;
    engine::Ref<engine::CanvasGroup> canvasGroupLoading;
    engine::Ref<engine::GameObject> loading;

private:
    engine::Routine ToastCo(float time);
};
