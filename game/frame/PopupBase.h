#pragma once
// Base of the popups that are made from a template and destroyed when they close (the exit
// popup, the login popup). While one is up, PlayManager::isPopupOn is set, which the home
// screen's back key reads.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/CanvasGroup.h"

class PopupBase : public engine::Component {
public:
    // A popup pops in as soon as it is made; a derived Start must call this one.
    void Start() override { Open(); }

    // Marks a popup as up, fades the group in and scales the box up to full size in 0.15 s.
    void Open();
    // Marks no popup as up and destroys the popup's object at once, without an animation.
    virtual void Close();

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> popup;
};
