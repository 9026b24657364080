#pragma once
// The account popup, made from "Popup/Popup_InputName": log in, register, or (when someone is
// logged in) log out. Every way out of it destroys it, so its guards start cleared.
#include <functional>
#include <optional>
#include <string>

#include "Button.h"
#include "CanvasGroup.h"
#include "GameObject.h"
#include "InputField.h"
#include "PopupBase.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Text.h"

class PopupInputName : public PopupBase {
public:
    // Connects the buttons and pops in.
    void Start() override;
    // Clears the guards, hides the sending overlay and shows the log-out face when an account is
    // logged in.
    void OnEnable() override;
    // The back key leaves as the exit button does, unless a request is on its way.
    void Update() override;

    // The buttons.
    void ClickLogin();
    void ClickRigester();
    void ClickGotoLogin();
    void ClickGotoRigester();
    void ClickLogout();
    void ClickExit();
    void ClickOpenresetPassword();

    void chekLogin();
    void SendLogin();
    void chekRigester();
    void SendRigestery();
    // The login has finished: toast, home screen refreshed, popup gone.
    void senddta();
    // The sending overlay, on real time.
    void panel(bool shown);

    // The nickname input's edit events: the panel moves up while typing; only ASCII letters and
    // digits stay.
    void StartEditing();
    void ValueChanged();
    void EndEditing();
    static std::string FilterNickname(const std::string& text);
    // Shared with the nickname panel: binds a nickname input's edit-start, value-change and
    // edit-end events, and moves a frame to the vertical position `y` as typing starts and ends.
    static void BindNicknameInput(engine::InputField* field, std::function<void()> start,
                                  std::function<void()> changed, std::function<void()> end);
    static void MoveFrame(engine::RectTransform* frame, float y);

    void Fields(engine::FieldVisitor& v) override;

    engine::Ref<engine::GameObject> LoginPage;
    engine::Ref<engine::GameObject> RigesterPage;
    engine::Ref<engine::GameObject> Logout;
    engine::Ref<engine::GameObject> panelsending;
    engine::Ref<engine::CanvasGroup> GL;
    engine::Ref<engine::InputField> Emailtext, passwordtext;
    engine::Ref<engine::InputField> emailRegester, passwordregestry, passwordregestry1,
        textNickInput;
    engine::Ref<engine::Text> email_log, name_log;
    engine::Ref<engine::Button> Login, Rigester, GotoLogin, GotoRigester, Logoutbtn, exit,
        OpenresetPassword;
    std::string Email, password, nikname;
    bool isClicklogin = false;
    bool isclickrigester = false;

private:
    // What a guest brings into the account they register.
    struct Guest {
        int coins = 0, gems = 0, bestScore = 0;
    };
    std::optional<Guest> registered;  // set between a registration's yes and its login
    std::string registerFor, registerKey;

    // A request failed: its message, the overlay down, both guards released.
    void Failed(const std::string& message, float time);
    // Refreshes the home screen, clears the popup flag and destroys the popup.
    void Leave();
};
