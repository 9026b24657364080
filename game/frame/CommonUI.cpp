#include "CommonUI.h"

#include "Engine.h"
#include "GameObject.h"
#include "Log.h"
#include "PlayManager.h"
#include "Tweens.h"
#include "UiTweens.h"

using namespace engine;

std::vector<std::string>& CommonUI::ToastLog() {
    static std::vector<std::string> log;
    return log;
}

void CommonUI::Awake() {
    // A manager that was asked to fade before it made us covers the screen from the first frame.
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isFade) FadeOut(0);
    UIReset();
}

void CommonUI::Start() {
    PlayManager* pm = PlayManager::Instance();
    if (pm && pm->isFade) {
        // Covered as the template is made (or by Awake): the splash lifts it at once. Nothing
        // else shows yet, as the wallet waits for the home screen.
        FadeIn(0.25f);
    } else if (ui::Image* f = fade.Get()) {
        // The template starts covered for the splash's fade-in; a run that starts anywhere else
        // shows its scene at once.
        Tweens::Kill(f);
        f->color.a = 0;
        f->gameObject->SetActive(false);
    }
}

void CommonUI::SetToast(const std::string& info, float time) {
    ToastLog().push_back(info);
    RectTransform* panel = toast.Get();
    if (!panel || !textToast) {
        Log::Warning("CommonUI: toast \"" + info + "\" has no panel to show it on");
        return;
    }
    Engine* e = Engine::Current();
    if (toastRoutine && e && e->Routines().IsRunning(toastRoutine)) {
        StopCoroutine(toastRoutine);
        Tweens::Kill(panel);
        panel->anchoredPosition.y = kToastHidden;
    }
    toastRoutine = {};
    textToast->text = info;
    // A hide still running from an earlier toast must not pull the new one away.
    Tweens::Kill(panel);
    // Real time throughout: a toast must come and go while the game is paused too.
    UiTweens::AnchorPosY(panel, kToastShown, 0.2f).SetEase(Ease::OutBack).SetUpdate(true);
    toastRoutine = StartCoroutine(ToastCo(time));
}

Routine CommonUI::ToastCo(float time) {
    co_await WaitRealtime(time);
    if (RectTransform* panel = toast.Get())
        UiTweens::AnchorPosY(panel, kToastHidden, 0.25f).SetEase(Ease::OutCubic).SetUpdate(true);
}

void CommonUI::FadeOut(float time) {
    ui::Image* f = fade.Get();
    if (!f) return;
    f->gameObject->SetActive(true);
    Tweens::Kill(f);
    if (time <= 0) {
        f->color.a = 1;  // covered in this very frame, not the next
        return;
    }
    UiTweens::Fade(f, 1, time).SetEase(Ease::OutCubic);
}

void CommonUI::FadeIn(float time) {
    ui::Image* f = fade.Get();
    if (!f) return;
    Tweens::Kill(f);
    Ref<ui::Image> image = f;
    auto hide = [image] {
        if (ui::Image* i = image.Get()) i->gameObject->SetActive(false);
    };
    if (time <= 0) {
        f->color.a = 0;
        hide();
        return;
    }
    UiTweens::Fade(f, 0, time).SetEase(Ease::OutCubic).OnComplete(hide);
}

void CommonUI::UIReset() {
    if (RectTransform* panel = toast.Get()) {
        Tweens::Kill(panel);
        panel->anchoredPosition.y = kToastHidden;
    }
    if (CanvasGroup* group = canvasGroupLoading.Get()) {
        Tweens::Kill(group);
        group->alpha = 0;
        // Hidden as well as clear: a transparent overlay would still take the pointer.
        group->gameObject->SetActive(false);
    }
}

void CommonUI::SetTouch(bool value) {
    if (GameObject* es = eventSystem.Get()) es->SetActive(value);
}

void CommonUI::Fields(FieldVisitor& v) {
    v.Count("toasts", ToastLog().size());
}
