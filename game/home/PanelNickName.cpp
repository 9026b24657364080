/*
 * Lets the player edit the nickname and saves it on this device. Start marks a popup as open,
 * prefills the field and binds its events; the edit steps filter the text and move the frame while
 * typing. The back key, and OK or submit with a long enough name, end in ClosePanel, which clears
 * the popup mark and destroys the panel.
 */
#include "PanelNickName.h"

#include "CtrHome.h"
#include "GameData.h"
#include "Input.h"
#include "PlayManager.h"
#include "PopupInputName.h"
#include "Sync.h"
#include "Template.h"
#include "Utf8.h"

using namespace engine;

void PanelNickName::Start() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = true;
    InputField* field = textNickInput.Get();
    if (!field) return;
    field->text = GameData::NickName();
    Ref<PanelNickName> self = this;
    // Wraps a member step in a callback that holds a Ref, so an event arriving after the panel is
    // destroyed does nothing.
    auto call = [self](void (PanelNickName::*step)()) {
        return [self, step] {
            if (PanelNickName* p = self.Get()) (p->*step)();
        };
    };
    PopupInputName::BindNicknameInput(field, call(&PanelNickName::StartEditing),
                                      call(&PanelNickName::ValueChanged),
                                      call(&PanelNickName::EndEditing));
    field->AddSubmitListener([self](const std::string&) {
        if (PanelNickName* p = self.Get()) p->ClickOK();
    });
}

void PanelNickName::Update() {
    if (Input::GetKeyDown("Escape")) ClosePanel();
}

void PanelNickName::ClickOK() {
    std::string nick = textNickInput ? textNickInput->text : "";
    // Counted in characters, not bytes: "éé" takes four bytes but is still too short. Three is the
    // least accepted.
    if (Utf8Length(nick) <= 2) {
        Sync::Toast("<color=#404252>Nickname length is short</color>");
        return;
    }
    GameData::NickName(nick);
    Sync::Toast("Success!!");
    // Comes after the save, since SetMyInfo reads the nickname back from GameData.
    if (CtrHome* home = CtrHome::Current())
        if (MyInfo* info = home->_MyInfo.Get()) info->SetMyInfo();
    ClosePanel();
}

void PanelNickName::ClosePanel() {
    if (PlayManager* pm = PlayManager::Instance()) pm->isPopupOn = false;
    gameObject->SetActive(false);
    Destroy(gameObject);
}

void PanelNickName::StartEditing() {
    PopupInputName::MoveFrame(myPanel.Get(), 150);
}

void PanelNickName::ValueChanged() {
    if (InputField* f = textNickInput.Get()) f->text = PopupInputName::FilterNickname(f->text);
}

void PanelNickName::EndEditing() {
    ValueChanged();
    PopupInputName::MoveFrame(myPanel.Get(), 0);
}
