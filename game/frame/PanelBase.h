#pragma once
// Base of the home screen's panels (skins, profile, ranking, shop): opened over the home screen
// and closed back to it, by a button or the back key. Only one panel is open at a time, the one
// PlayManager::panelBase names.
#include <functional>

#include "core/Component.h"
#include "core/Ref.h"
#include "ui/CanvasGroup.h"

class PanelBase : public engine::Component {
public:
    // Hidden look, at once: group clear and scaled to 0.95.
    virtual void UIReset();
    virtual void SetData() {}
    // Does nothing while open; else records the panel, plays the open sound and has the home
    // screen make way for it. Derived panels add their own steps.
    virtual void Open();
    virtual void Back() {}
    // Does nothing while closed; else forgets the panel, plays the close sound and has the home
    // screen come back.
    virtual void Close();

    // The back key (Escape) closes the panel, through the derived panel's Close if it has one.
    void Update() override;
    void Fields(engine::FieldVisitor& v) override;

    // Installed by the home screen: hide (showHome false) or show the home UI and fade the
    // panel's group the other way over 0.25 s. Without it a panel fades its own group, so it also
    // works on a screen with no home controller.
    static std::function<void(bool showHome, PanelBase* panel)> setHomeUI;

    bool isOpen = false;
    engine::Ref<engine::CanvasGroup> canvasGroup;

private:
    void ShowGroup(bool show);
};
