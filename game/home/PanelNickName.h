#pragma once
// Renames the player on this device only, from "Popup/Panel_NickName". The next login brings the
// server's display name back.
#include "core/Component.h"
#include "core/Ref.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"

class PanelNickName : public engine::Component {
public:
    // Binds the input's edit events and starts with the current nickname.
    void Start() override;
    // The back key closes the panel.
    void Update() override;

    void ClickOK();
    void ClosePanel();
    void StartEditing();
    void ValueChanged();
    void EndEditing();

    engine::Ref<engine::InputField> textNickInput;
    engine::Ref<engine::RectTransform> myPanel;
};
